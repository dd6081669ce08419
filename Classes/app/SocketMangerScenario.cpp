/*
 * Carries what arrives on the socket channel into the models and on to the screen that shows it.
 * Game and friend pushes share one path: while their list is loading they are put in a pending
 * vector, otherwise they change the model and then the visible screen. reload raises both loading
 * flags and starts both loads; gamesLoaded and friendsLoaded then run on the main thread, merge
 * what was held back and lower the flag. The two lists load independently, so one may take pushes
 * while the other still holds them.
 */
#include "app/SocketMangerScenario.h"

#include "api/Api.h"
#include "game/models/ModelsCtrl.h"
#include "core/app/ZVAppCtrl.h"
#include "core/log/ZVLog.h"
#include "app/root/AppScreenViewCtrls.h"

namespace zv {

// Each listener receives a bare void*, so the cast must match what the channel sends for that
// listener: an ApiObject for a game, a FriendModel for a friend, a std::string for a removed id.
// The compiler cannot catch a mismatch.
SocketMangerScenario::SocketMangerScenario(Api& api) : socketManger(api) {
    socketManger.setEmailConfirmationListener([this](void*) { onEmailConfirmed(); });
    socketManger.setGameListUpdateListener(
        [this](void* game) { onGameUpdate(*static_cast<ApiObject*>(game)); });
    socketManger.setFriendListUpdateListener(
        [this](void* record) { onFriendUpdate(*static_cast<FriendModel*>(record), false); });
    socketManger.setV3FriendsAddListener(
        [this](void* record) { onFriendUpdate(*static_cast<FriendModel*>(record), true); });
    socketManger.setV3FriendsRemoveListener([this](void* id) { onFriendRemoved(*static_cast<std::string*>(id)); });
    socketManger.setV3GameRemoveListener([this](void* id) { onGameRemoved(*static_cast<std::string*>(id)); });
    socketManger.setSocketConnectdListener([this](void*) { reload(); });
    // The player's id is read only when start-up has ended, and is set before connect so that the
    // connection is opened with it.
    on("app.init.ended", [this](const Event&) {
        socketManger.setIdUser(models()->playerProfile.getId());
        socketManger.connect();
    });
    on("websocket.reconect", [this](const Event&) { socketManger.reconnect(); });
}

SocketMangerScenario::SocketMangerScenario() : SocketMangerScenario(*Api::getInstance()) {}

// A load callback that already holds a locked copy of `self` keeps the cell alive beyond this
// point; the null tells it that the scenario is gone.
SocketMangerScenario::~SocketMangerScenario() { *self = nullptr; }

bool SocketMangerScenario::onHome() { return getCurrentScreenName() == "HomeScreenState"; }

// The model's flag is cleared whichever screen is shown; only hiding the notice depends on the
// home screen.
void SocketMangerScenario::onEmailConfirmed() {
    ZV_LOG("--- email confirmation");
    if (onHome()) {
        if (AppScreenViewCtrls* ctrls = viewCtrls()) ctrls->homeScreenCtrl.hideEmailVerificationRequired();
    }
    models()->playerProfile.setEmailVerificationRequired(false);
}

void SocketMangerScenario::onGameUpdate(const ApiObject& game) {
    ZV_LOG("--- game list update");
    if (gamesLoading.load()) {
        pendingGames.push_back(game);
        return;
    }
    ModelSteps& steps = scenarios()->modelSteps;
    if (steps.refreshGame) steps.refreshGame(game);
    if (onHome()) {
        if (AppScreenViewCtrls* ctrls = viewCtrls()) ctrls->homeScreenCtrl.updateGame(game);
    }
}

void SocketMangerScenario::onFriendUpdate(const FriendModel& record, bool front) {
    ZV_LOG("--- friend list update");
    if (friendsLoading.load()) {
        // `record` refers to the caller's object, so its data is copied into a record that can
        // wait in the queue.
        FriendModel copy;
        copy.set(record.getData());
        pendingFriends.push_back(copy);
        return;
    }
    if (front) {
        models()->friends.addFriendFront(record);
    } else {
        models()->friends.addFriend(record);
    }
    refreshPlayAFriend();
}

void SocketMangerScenario::onFriendRemoved(const std::string& id) {
    ZV_LOG("--- v3 friend list update");
    if (friendsLoading.load()) {
        pendingRemovedFriendIds.push_back(id);
        return;
    }
    models()->friends.removeFriendId(id);
    refreshPlayAFriend();
}

void SocketMangerScenario::onGameRemoved(const std::string& id) {
    ZV_LOG("--- v3 game list update");
    if (gamesLoading.load()) {
        pendingRemovedGameIds.push_back(id);
        return;
    }
    ModelSteps& steps = scenarios()->modelSteps;
    // An id the models do not know ends here, and the home feed is then not touched either.
    if (!steps.hasGame || !steps.hasGame(id)) return;
    if (steps.removeGame) steps.removeGame(id);
    if (onHome()) {
        if (AppScreenViewCtrls* ctrls = viewCtrls()) {
            ApiObject game;
            game["id"] = id;
            ctrls->homeScreenCtrl.removeGame(game);
        }
    }
}

void SocketMangerScenario::refreshPlayAFriend() {
    if (getCurrentScreenName() != "PlayAFriendScreenState") return;
    if (AppScreenViewCtrls* ctrls = viewCtrls()) ctrls->playAFriendScreenCtrl.setFriends(models()->friends.getFriends());
}

void SocketMangerScenario::reload() {
    ZV_LOG("--- setSocketConnectdListener");
    std::weak_ptr<SocketMangerScenario*> alive = self;
    // The flag goes up before the load starts. Raised afterwards, it could overwrite the false
    // stored by a quick completion, and later pushes would go on waiting.
    gamesLoading.store(true);
    models()->games.load(
        [alive](void*) {
            auto owner = alive.lock();
            // The completion only posts the merge, so models and screens are changed on the main
            // thread.
            if (owner && *owner) (*owner)->runOnMainThread([scenario = *owner] { scenario->gamesLoaded(); });
        },
        {});
    friendsLoading.store(true);
    models()->friends.loadFriends([alive](void*) {
        auto owner = alive.lock();
        if (owner && *owner) (*owner)->runOnMainThread([scenario = *owner] { scenario->friendsLoaded(); });
    });
}

// Held removals come first and held updates last: with a removal and an update both waiting for
// game 7, the game is removed and then passed to refreshGame. The home feed gets the list between
// the two steps and then each update singly.
void SocketMangerScenario::gamesLoaded() {
    ModelSteps& steps = scenarios()->modelSteps;
    for (const std::string& id : pendingRemovedGameIds)
        if (steps.hasGame && steps.hasGame(id) && steps.removeGame) steps.removeGame(id);
    gamesLoading.store(false);
    AppScreenViewCtrls* ctrls = viewCtrls();
    const bool home = onHome();
    if (home && ctrls && steps.currentGames) ctrls->homeScreenCtrl.setGames(steps.currentGames());
    for (const ApiObject& game : pendingGames) {
        if (steps.refreshGame) steps.refreshGame(game);
        if (home && ctrls) ctrls->homeScreenCtrl.updateGame(game);
    }
    pendingGames.clear();
    pendingRemovedGameIds.clear();
}

// Here additions come first, so a friend both added and removed during the load ends up absent.
// The open list is refreshed once, after all changes.
void SocketMangerScenario::friendsLoaded() {
    for (const FriendModel& record : pendingFriends) models()->friends.addFriend(record);
    for (const std::string& id : pendingRemovedFriendIds) models()->friends.removeFriendId(id);
    friendsLoading.store(false);
    pendingFriends.clear();
    pendingRemovedFriendIds.clear();
    refreshPlayAFriend();
}

}  // namespace zv
