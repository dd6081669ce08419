#include "menus/HomeScreenScenario.h"

#include "account/friends/FriendModel.h"
#include "account/session/Session.h"
#include "core/app/ModelsCtrl.h"
#include "core/config/Config.h"
#include "game/games/GameModel.h"
#include "menus/HomeScreenCtrl.h"
#include "screens/root/AppScreenViewCtrls.h"

namespace zv {

HomeScreenScenario::HomeScreenScenario() {
    installListeners();
    // Built before the root screen: the listeners go on at the first arrival.
    detectTransitionToBegun("HomeScreenState", [this](void*) {
        if (!listenersInstalled) installListeners();
        fillHome();
    });
    detectTransitionToEnd("HomeScreenState", [this](void*) {
        setHomeScreenTransitionLocked(false);
        stopAllTimers();
    });
}

void HomeScreenScenario::fillHome() {
    ModelsCtrl* m = models();
    AppScreenViewCtrls* ctrls = viewCtrls();
    if (!m || !ctrls) return;
    const Profile& profile = m->playerProfile;
    HomeScreenCtrl& home = ctrls->homeScreenCtrl;
    if (!profile.isEmpty()) {
        home.setDisplayEmailVerificationRequired(profile.isEmailVerificationRequired());
        home.setMode(profile.isLevelUpActive() ? 2 : 1);
        home.showPlayer(profile);
        home.setGamesAndTips(m->games.getGames(), m->tips.getTips());
    }
    Config* config = Config::getInstance();
    if (profile.isFirstStartWithGame() && !config->isFirstGameWasStarted()) config->setFirstGameWasStarted(true);
}

bool HomeScreenScenario::isSessionOpen() { return !Session::getSid().empty(); }

void HomeScreenScenario::continueWithFriend(const char* event, const GameModel& game) {
    sendEvent("game.with.friend.setup");
    sendEvent(event, game.getGameData());
}

void HomeScreenScenario::installListeners() {
    AppScreenViewCtrls* ctrls = viewCtrls();
    if (!ctrls) return;
    listenersInstalled = true;
    HomeScreenCtrl& home = ctrls->homeScreenCtrl;
    home.setPlayNowListener([this](void*) {
        if (!isSessionOpen()) return;
        sendEvent("game.single.setup");
        sendEvent("game.single.start");
    });
    home.setResponseAChallengeListener([this](void* game) {
        if (game) continueWithFriend("game.with.friend.continue", *static_cast<GameModel*>(game));
    });
    home.setResponseNudgedListener([this](void* game) {
        if (game) continueWithFriend("game.with.friend.continue", *static_cast<GameModel*>(game));
    });
    home.setShowGameResultsListener([this](void* game) {
        if (game) continueWithFriend("game.with.friend.show_results.from_game_list", *static_cast<GameModel*>(game));
    });
    home.setShowDeclinedGameResultsListener([this](void* game) {
        if (!game) return;
        // A copy: the row holding the game may go with the games list.
        const GameModel held = *static_cast<GameModel*>(game);
        continueWithFriend("game.with.friend.show_results_of_declined_game", held);
        if (ModelsCtrl* m = models()) m->games.removeGame(held);
    });
    home.setStartNewGameListener([this](void* game) {
        if (!game) return;
        const FriendModel opponent(static_cast<GameModel*>(game)->getFriendData());
        if (ModelsCtrl* m = models()) m->friends.putFriendToFront(opponent);
        sendEvent("game.with.friend.setup");
        sendEvent("game.with.friend.startnew", opponent.getData());
    });
    home.setPlayWithFriendListener([this](void*) {
        if (!isSessionOpen()) return;
        ModelsCtrl* m = models();
        if (m && m->playerProfile.getAuthLevel() == 0) {
            sendEvent("auth.requestLogin");
            return;
        }
        makeTransition("PlayAFriendScreenState");
    });
}

}  // namespace zv
