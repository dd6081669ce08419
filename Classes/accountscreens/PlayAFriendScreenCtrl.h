#pragma once

#include "account/friends/FriendModel.h"
#include "screens/framework/ScreenCtrl.h"

#include <vector>

namespace zv {

// The controller of PlayAFriendScreenView.
class PlayAFriendScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;

    // The friend list is rebuilt from a copy of these friends.
    void setFriends(const std::vector<FriendModel>& list);
    const std::vector<FriendModel>& getFriends() const { return friends; }
    int getSetFriendsCount() const { return setFriendsCount; }

private:
    std::vector<FriendModel> friends;
    int setFriendsCount = 0;
};

}  // namespace zv
