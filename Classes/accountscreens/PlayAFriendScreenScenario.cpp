/*
 * Turns the friends screen's callbacks into model requests and brings the results back to the
 * list. A pull goes through Facebook or straight to the refresh event, whose handler loads the
 * friends, shows them and ends the refresh. Answers to invitations share one pattern: show the
 * busy screen, ask the model, then update games and list on the main thread, or reload the list
 * after a refusal. Model callbacks are wrapped by guarded, so they do nothing once the scenario is
 * gone.
 */
#include "accountscreens/PlayAFriendScreenScenario.h"

#include "account/facebook/Facebook.h"
#include "account/friends/FriendModel.h"
#include "accountscreens/PlayAFriendScreenCtrl.h"
#include "game/models/ModelsCtrl.h"
#include "core/app/ZVAppCtrl.h"
#include "core/flow/AsyncTools.h"
#include "core/log/ZVLog.h"
#include "core/native/FirebaseManager.h"
#include "game/games/GameModel.h"
#include "screens/root/ScreenSet.h"
#include "screens/overlays/BusyScreenCtrl.h"

#include <string>
#include <utility>

namespace zv {

namespace {

constexpr const char* kState = "PlayAFriendScreenState";
constexpr const char* kRefresh = "playAFriendScreen.friendList.refresh";

// Rows hand over their record as an untyped pointer, which must point to a FriendModel. The copy
// lets a request's callbacks keep the friend after the row is gone; null gives an empty model.
FriendModel copyOf(void* argument) {
    FriendModel held;
    if (argument) held.set(static_cast<FriendModel*>(argument)->getData());
    return held;
}

// The argument is read as an int, and only 1 counts as success: 0, any other code and a null
// pointer are all refusals.
bool accepted(void* code) { return code && *static_cast<int*>(code) == 1; }

}  // namespace

PlayAFriendScreenScenario::PlayAFriendScreenScenario() {
    installListeners();
    on(kRefresh, [this](const Event&) { reload(); });
    // A refresh whose request got no answer calls no model callback.
    on("Network.fail", [this](const Event&) {
        // A failed request that comes while no refresh is running leaves the list alone.
        if (refreshing) endRefresh();
    });
    detectTransitionToBegun(kState, [this](void*) {
        if (!listenersInstalled) installListeners();
        ScreenSet* ctrls = screenSet();
        ModelsCtrl* m = models();
        // An arrival shows the friends the model holds now, without asking for a new load.
        if (ctrls && m) ctrls->get<PlayAFriendScreenCtrl>().setFriends(m->friends.getFriends());
    });
}

// The weak reference expires with the `lifetime` member, so a late answer is dropped instead of
// reaching a destroyed scenario. It only checks and does not keep the scenario alive.
Callback PlayAFriendScreenScenario::guarded(Callback callback) const {
    return [alive = std::weak_ptr<int>(lifetime), callback = std::move(callback)](void* argument) {
        if (alive.lock() && callback) callback(argument);
    };
}

void PlayAFriendScreenScenario::installListeners() {
    ScreenSet* ctrls = screenSet();
    if (!ctrls) return;
    listenersInstalled = true;
    PlayAFriendScreenCtrl& ctrl = ctrls->get<PlayAFriendScreenCtrl>();
    ctrl.setInviteFriendsListener([this](void*) { makeTransition("AddAFriendScreenState"); });
    ctrl.setFriendListRefreshListener([this](void*) {
        ZV_LOG("--- friend list refresh");
        // Set before the request starts, so that a transport failure during it is recognised as
        // belonging to a refresh.
        refreshing = true;
        refreshFriendList([this](void*) { endRefresh(); });
    });
    ctrl.setStartNewGameListener([this](void* record) {
        if (record) startNewGame(copyOf(record));
    });
    ctrl.setWithdrawListener([this](void* record) {
        if (record) withdraw(copyOf(record));
    });
    ctrl.setAcceptListener([this](void* record) {
        if (record) accept(copyOf(record));
    });
    ctrl.setDeclineListener([this](void* record) {
        if (record) decline(copyOf(record));
    });
}

void PlayAFriendScreenScenario::endRefresh() {
    refreshing = false;
    if (ScreenSet* ctrls = screenSet()) ctrls->get<PlayAFriendScreenCtrl>().stopFriendListRefreshing();
}

void PlayAFriendScreenScenario::showBusy(bool shown) {
    ScreenSet* ctrls = screenSet();
    if (!ctrls) return;
    if (shown) ctrls->get<BusyScreenCtrl>().show();
    else ctrls->get<BusyScreenCtrl>().hide();
}

void PlayAFriendScreenScenario::refreshFriendList(const Callback& done) {
    ModelsCtrl* m = models();
    Facebook* facebook = Facebook::getInstance();
    if (!m || !facebook || !facebook->isLoggedIn()) {
        // Without a Facebook login there are no Facebook friends to fetch first, so the flow goes
        // straight to reload. `done` is not called on this path; reload ends the refresh itself.
        sendEvent(kRefresh);
        return;
    }
    // The first callback leads on to reload, which ends the refresh later. The other two bring no
    // reload, so they have to call `done`, or the list would go on refreshing.
    m->friends.refereshFbFriends(
        facebook->getAccessToken(), guarded([this](void*) { sendEvent(kRefresh); }),
        guarded([done](void*) {
            if (done) done(nullptr);
        }),
        guarded([done](void*) {
            ZV_LOG("--- playAFriendScreen.refreshFriendList: failed to refresh fb friends");
            if (done) done(nullptr);
        }));
}

void PlayAFriendScreenScenario::reload() {
    ModelsCtrl* m = models();
    if (!m) return;
    // The refresh event can also come without a pull, so the flag is set here too for the
    // "Network.fail" handler.
    refreshing = true;
    const Callback loaded = AsyncTools::createTimerWaitCallback(guarded([this](void*) {
        ScreenSet* ctrls = screenSet();
        ModelsCtrl* models_ = models();
        // If the player has left the screen, the list is not touched; the next arrival fills it
        // from the model. The refresh is ended either way.
        if (ctrls && models_ && getCurrentScreenName() == kState)
            ctrls->get<PlayAFriendScreenCtrl>().setFriends(models_->friends.getFriends());
        endRefresh();
    }), 1.0f, 1);
    m->friends.loadFriends(loaded);
}

// The friend is moved to the front of the model's list first, then the setup event goes out before
// the one that starts the game with this friend's data.
void PlayAFriendScreenScenario::startNewGame(const FriendModel& record) {
    if (ModelsCtrl* m = models()) m->friends.putFriendToFront(record);
    sendEvent("game.with.friend.setup");
    sendEvent("game.with.friend.startnew", record.getData());
}

void PlayAFriendScreenScenario::answerRefused() {
    ZV_LOG("--- PlayAFriendScreenScenario: the server refused the invitation answer");
    // The busy screen was shown by the caller and has to go before the message appears.
    showBusy(false);
    if (ZVAppCtrl* app = scenarios()) app->dialogs.showMessageBox("Sorry, please try again later.", "");
    ModelsCtrl* m = models();
    if (!m) return;
    m->friends.loadFriends(guarded([this](void*) {
        ScreenSet* ctrls = screenSet();
        ModelsCtrl* loaded = models();
        if (ctrls && loaded && getCurrentScreenName() == kState)
            ctrls->get<PlayAFriendScreenCtrl>().setFriends(loaded->friends.getFriends());
    }));
}

void PlayAFriendScreenScenario::withdraw(const FriendModel& record) {
    ModelsCtrl* m = models();
    if (!m) return;
    showBusy(true);
    // The record is captured by value because it is needed again after the answer. The code is
    // read at once, since its pointer need not outlast this call, and only the resulting bool goes
    // on to the main thread.
    m->friends.withdrawInvitation(record, guarded([this, record](void* code) {
        const bool done = accepted(code);
        if (done) FirebaseManager::logEvent("zv_friend_withdraw", {{"from", "friendlist"}});
        runOnMainThread([this, record, done] {
            if (!done) {
                answerRefused();
                return;
            }
            // An invitation the player sent is listed as a game awaiting the friend's response, so
            // that is the kind removed here.
            if (ModelsCtrl* models_ = models())
                models_->games.removeGameWithFriendId(GameModel::FriendAwaitingResponse, record.getId());
            if (ScreenSet* ctrls = screenSet()) ctrls->get<PlayAFriendScreenCtrl>().removeFriend(record);
            showBusy(false);
        });
    }));
}

void PlayAFriendScreenScenario::decline(const FriendModel& record) {
    ModelsCtrl* m = models();
    if (!m) return;
    showBusy(true);
    m->friends.declineInvitation(record, guarded([this, record](void* code) {
        const bool done = accepted(code);
        if (done) FirebaseManager::logEvent("zv_friend_decline", {{"from", "friendlist"}});
        runOnMainThread([this, record, done] {
            if (!done) {
                answerRefused();
                return;
            }
            // A declined invitation was one waiting for the player's own acceptance, hence another
            // kind of game than in withdraw.
            if (ModelsCtrl* models_ = models())
                models_->games.removeGameWithFriendId(GameModel::FriendAccept, record.getId());
            if (ScreenSet* ctrls = screenSet()) ctrls->get<PlayAFriendScreenCtrl>().removeFriend(record);
            showBusy(false);
        });
    }));
}

// Unlike the other two answers, acceptance keeps the friend: the invitation's game is removed and
// the friends are loaded again to show the new state.
void PlayAFriendScreenScenario::accept(const FriendModel& record) {
    ModelsCtrl* m = models();
    if (!m) return;
    showBusy(true);
    m->friends.acceptInvitation(record, guarded([this, record](void* code) {
        const bool done = accepted(code);
        if (done) FirebaseManager::logEvent("zv_friend_accept", {{"from", "friendlist"}});
        runOnMainThread([this, record, done] {
            if (!done) {
                answerRefused();
                return;
            }
            ModelsCtrl* models_ = models();
            if (!models_) return;
            models_->games.removeGameWithFriendId(GameModel::FriendAccept, record.getId());
            models_->friends.loadFriends(guarded([this](void*) {
                runOnMainThread([this] {
                    ScreenSet* ctrls = screenSet();
                    ModelsCtrl* loaded = models();
                    if (ctrls && loaded && getCurrentScreenName() == kState)
                        ctrls->get<PlayAFriendScreenCtrl>().setFriends(loaded->friends.getFriends());
                    // The busy screen stays up until the reload has finished, and is hidden even
                    // if the player is on another screen by then.
                    showBusy(false);
                });
            }));
        });
    }));
}

}  // namespace zv
