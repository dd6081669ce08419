#pragma once

#include <vector>

namespace zv {

class FriendModel;

// A screen that lists the player's friends, as the root screen's screen set
// finds it for flows of other screens that reload the friends.
class FriendsListScreen {
public:
    virtual ~FriendsListScreen() = default;

    // The list is rebuilt from a copy of these friends.
    virtual void setFriends(const std::vector<FriendModel>& list) = 0;
};

}  // namespace zv
