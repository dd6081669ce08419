/*
 * Stands between the friends screen's widgets and whoever sets its listeners. Row actions, the
 * pull to refresh and the invite button go outwards through stored callbacks; friend records come
 * inwards, are kept here as copies and are passed to the list when its widgets exist. The stored
 * copy lets friends be set before the view is ready.
 */
#include "accountscreens/PlayAFriendScreenCtrl.h"

#include "accountscreens/PlayAFriendScreenView.h"
#include "accountscreens/friends/FriendsScrollView.h"
#include "ui/CommonButton.h"

namespace zv {

FriendsScrollView* PlayAFriendScreenCtrl::shownList() const {
    return view && view->isInited() ? view->getFriendsList() : nullptr;
}

void PlayAFriendScreenCtrl::init(ScreenView* screenView) {
    view = dynamic_cast<PlayAFriendScreenView*>(screenView);
    ScreenCtrl::init(screenView);
    if (!view) return;
    if (FriendsScrollView* rows = view->getFriendsList()) {
        rows->setRefreshListener([this, rows](void*) {
            // Without a listener nobody would end the refresh.
            if (friendListRefreshListener) friendListRefreshListener(nullptr);
            else rows->stopRefreshing();
        });
        // Takes a pointer to the member, not the callback itself, so a row action looks the
        // listener up when it happens. Listeners set or replaced after init therefore still work,
        // and an unset one is skipped.
        const auto forward = [this](Callback PlayAFriendScreenCtrl::*listener) {
            return [this, listener](void* record) {
                const Callback& call = this->*listener;
                if (call) call(record);
            };
        };
        rows->setStartNewGameListener(forward(&PlayAFriendScreenCtrl::startNewGameListener));
        rows->setWithdrawListener(forward(&PlayAFriendScreenCtrl::withdrawListener));
        rows->setAcceptListener(forward(&PlayAFriendScreenCtrl::acceptListener));
        rows->setDeclineListener(forward(&PlayAFriendScreenCtrl::declineListener));
        // Shows the friends that were set before the view was there.
        rows->setFriends(friends);
    }
    if (CommonButton* button = view->getInviteFriendsButton()) {
        button->setButtonUpListener([this](engine::Ref*) {
            if (inviteFriendsListener) inviteFriendsListener(nullptr);
        });
    }
}

void PlayAFriendScreenCtrl::setEnabled(bool enabled) {
    if (view && view->isInited() && view->getInviteFriendsButton()) view->getInviteFriendsButton()->setEnabled(enabled);
}

// `list` must be another vector than `friends`, which is emptied before the copying starts. Each
// record is rebuilt from its data.
void PlayAFriendScreenCtrl::setFriends(const std::vector<FriendModel>& list) {
    friends.clear();
    for (const FriendModel& record : list) {
        FriendModel copy;
        copy.set(record.getData());
        friends.push_back(copy);
    }
    ++setFriendsCount;
    if (FriendsScrollView* shown = shownList()) shown->setFriends(friends);
}

void PlayAFriendScreenCtrl::stopFriendListRefreshing() {
    if (FriendsScrollView* shown = shownList()) shown->stopRefreshing();
}

void PlayAFriendScreenCtrl::removeFriend(const FriendModel& record) {
    if (FriendsScrollView* shown = shownList()) shown->removeFriend(record);
    const std::string id = record.getId();
    for (auto it = friends.begin(); it != friends.end(); ++it) {
        if (it->getId() != id) continue;
        // Only the first record with this id goes; the erase invalidates the iterator, so the loop
        // has to stop here.
        friends.erase(it);
        break;
    }
}

}  // namespace zv
