#pragma once

#include "screens/framework/ScreenView.h"

namespace zv {

class CommonButton;
class FriendsScrollView;

// The friends list to start a game with a friend, above an "Invite Friends"
// button. Addressed as "PlayAFriendScreenState"; widgets in order: the list,
// the button.
class PlayAFriendScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;

    CommonButton* getInviteFriendsButton() const { return inviteFriendsButton; }
    FriendsScrollView* getFriendsList() const { return friendsList; }

private:
    // Invisible buttons above and below the list's window swallow the
    // touches that would reach rows scrolled out of sight.
    void addTouchGuards(float listHeight);

    CommonButton* inviteFriendsButton = nullptr;
    FriendsScrollView* friendsList = nullptr;
};

}  // namespace zv
