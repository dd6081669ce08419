#pragma once

#include "account/friends/FriendModel.h"
#include "core/flow/Callback.h"
#include "screens/framework/ScreenCtrl.h"
#include "screens/root/FriendsListScreen.h"

#include <vector>

namespace zv {

class FriendsScrollView;
class PlayAFriendScreenView;

// The controller of PlayAFriendScreenView: forwards the list's rows and
// refresh and the "Invite Friends" button to its listeners.
class PlayAFriendScreenCtrl : public ScreenCtrl, public FriendsListScreen {
public:
    using ScreenCtrl::init;
    void init(ScreenView* view) override;
    // "Invite Friends" only; the rows keep their own state.
    void setEnabled(bool enabled) override;

    // The friend list is rebuilt from a copy of these friends.
    void setFriends(const std::vector<FriendModel>& list) override;
    void stopFriendListRefreshing();
    // The list keeps its scroll position.
    void removeFriend(const FriendModel& record);

    void setFriendListRefreshListener(const Callback& l) { friendListRefreshListener = l; }
    void setStartNewGameListener(const Callback& l) { startNewGameListener = l; }
    void setInviteFriendsListener(const Callback& l) { inviteFriendsListener = l; }
    void setWithdrawListener(const Callback& l) { withdrawListener = l; }
    void setAcceptListener(const Callback& l) { acceptListener = l; }
    void setDeclineListener(const Callback& l) { declineListener = l; }

    const std::vector<FriendModel>& getFriends() const { return friends; }
    int getSetFriendsCount() const { return setFriendsCount; }
    PlayAFriendScreenView* getView() const { return view; }

private:
    // The list while the view's widgets are built, else null.
    FriendsScrollView* shownList() const;

    PlayAFriendScreenView* view = nullptr;
    Callback friendListRefreshListener, startNewGameListener, inviteFriendsListener, withdrawListener,
        acceptListener, declineListener;
    std::vector<FriendModel> friends;
    int setFriendsCount = 0;
};

}  // namespace zv
