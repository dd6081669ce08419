#include "accountscreens/PlayAFriendScreenCtrl.h"

namespace zv {

void PlayAFriendScreenCtrl::setEnabled(bool) {}

void PlayAFriendScreenCtrl::setFriends(const std::vector<FriendModel>& list) {
    friends.clear();
    for (const FriendModel& record : list) {
        FriendModel copy;
        copy.set(record.getData());
        friends.push_back(copy);
    }
    ++setFriendsCount;
}

}  // namespace zv
