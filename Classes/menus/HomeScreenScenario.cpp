/*
 * Connects the home screen to the rest of the game: it fills the screen when a transition to it
 * begins and turns taps and feed events into scenario events, transitions, dialogs and model
 * changes. Games reach the handlers as untyped pointers, and those that remove a game or answer
 * later work on copies. Callbacks for dialogs and server answers go through guarded(), which drops
 * them once the scenario is gone. The models and the screen set are fetched when needed and
 * tested, since either may be absent.
 */
#include "menus/HomeScreenScenario.h"

#include "account/friends/FriendModel.h"
#include "account/purchases/IAPManager.h"
#include "account/session/Session.h"
#include "account/tips/Tip.h"
#include "game/models/ModelsCtrl.h"
#include "core/app/ZVAppCtrl.h"
#include "core/config/Config.h"
#include "core/flow/AsyncTools.h"
#include "core/log/ZVLog.h"
#include "core/native/FirebaseManager.h"
#include "game/games/GameModel.h"
#include "menus/HomeScreenCtrl.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "screens/root/FriendsListScreen.h"
#include "screens/root/ScreenSet.h"
#include "screens/overlays/BusyScreenCtrl.h"
#include "screens/frame/FooterCtrl.h"

#include "engine/app/Application.h"

#include <string>

namespace zv {

namespace {

// The transition detection and refreshDone() both compare with this name, so it has to be the
// exact name home is registered under.
constexpr const char* kHome = "HomeScreenState";

// The cast checks nothing: the feed has to pass a game model, and callers test for null before
// they read the result.
const GameModel* gameOf(void* argument) { return static_cast<const GameModel*>(argument); }

}  // namespace

HomeScreenScenario::HomeScreenScenario() {
    installListeners();
    // Built before the root screen: the listeners go on at the first arrival.
    detectTransitionToBegun(kHome, [this](void*) {
        // The flag stays false as long as installListeners() found no screen set, so this tries
        // again at each arrival until it succeeds, and then no more.
        if (!listenersInstalled) installListeners();
        fillHome();
    });
    detectTransitionToEnd(kHome, [this](void*) { arrived(); });
}

Callback HomeScreenScenario::guarded(Callback callback) const {
    // Only a weak reference to the lifetime token is held, so a pending callback does not keep the
    // scenario alive. After the scenario is gone the lock fails and the callback, which usually
    // captures this, is not run. An empty callback is accepted and does nothing.
    return [alive = std::weak_ptr<int>(lifetime), callback = std::move(callback)](void* argument) {
        if (alive.lock() && callback) callback(argument);
    };
}

void HomeScreenScenario::fillHome() {
    ModelsCtrl* m = models();
    ScreenSet* ctrls = screenSet();
    if (!m || !ctrls) return;
    Profile& profile = m->playerProfile;
    HomeScreenCtrl& home = ctrls->get<HomeScreenCtrl>();
    // An empty profile leaves the header and the feed as they are.
    if (!profile.isEmpty()) {
        AppScreen* root = AppScreenCtrl::getInstance()->get();
        home.setDisplayEmailVerificationRequired(profile.isEmailVerificationRequired());
        if (profile.isLevelUpActive()) {
            home.setMode(2);
            if (root) root->fadeDarkBackground();
            // showLevelUpNotice() marks the message as shown in the profile, so later arrivals at
            // the same level-up skip it.
            if (!profile.isLevelUpMessageShown()) showLevelUpNotice(profile);
        } else {
            home.setMode(1);
            // The other branch may have darkened the background on an earlier visit, so the normal
            // one has to be asked for explicitly.
            if (root) root->fadeNormalBackground();
        }
        home.showPlayer(profile);
        ctrls->get<FooterCtrl>().getBottomMenuCtrl().setButtonSelected(0);
        // Games and tips come from the models, so a game removed only from the home screen would
        // return here.
        home.setGamesAndTips(m->games.getGames(), m->tips.getTips());
        m->singleGame.clearCache();
        m->friendGame.clearCache();
    }
    Config* config = Config::getInstance();
    // Stands outside the test for an empty profile. The second condition keeps the setting from
    // being written again on later visits.
    if (profile.isFirstStartWithGame() && !config->isFirstGameWasStarted()) config->setFirstGameWasStarted(true);
}

void HomeScreenScenario::showLevelUpNotice(Profile& profile) {
    // With "3" tries and "24" hours the text reads "you have 3 chances each 24-hours to beat the
    // Zevolant".
    const std::string message =
        "Congratulations on earning 10k points. You now have the opportunity to level-up!\nFor this level, you have " +
        profile.getTriesLevelUpStr() + " chances each " + profile.getHoursLevelUpStr() +
        "-hours to beat the Zevolant. If you win, you will advance to the next level.";
    if (ZVAppCtrl* app = scenarios()) app->dialogs.showMessageBox(message, "Info");
    profile.setLevelUpMessageShown(true);
}

void HomeScreenScenario::arrived() {
    // Runs at the end of the transition, so fillHome() has already had its turn at the beginning.
    stopAllTimers();
    setHomeScreenTransitionLocked(false);
    IAPManager::getInstance()->verifyAllProducts();
}

// An empty session id counts as no session. Play, level up and play with a friend then end
// silently, while a refresh still has to stop its indicator.
bool HomeScreenScenario::isSessionOpen() { return !Session::getSid().empty(); }

void HomeScreenScenario::continueWithFriend(const char* event, const GameModel& game) {
    // The setup event carries no data and goes first; the event that follows brings the record of
    // the game.
    sendEvent("game.with.friend.setup");
    sendEvent(event, game.getGameData());
}

void HomeScreenScenario::showBusy(bool shown) {
    ScreenSet* ctrls = screenSet();
    if (!ctrls) return;
    if (shown) ctrls->get<BusyScreenCtrl>().show();
    else ctrls->get<BusyScreenCtrl>().hide();
}

void HomeScreenScenario::showMessage(const char* message, const char* title) {
    if (ZVAppCtrl* app = scenarios()) app->dialogs.showMessageBox(message, title);
}

void HomeScreenScenario::removeGame(const GameModel& game) {
    // A copy: the row that handed the game over goes with the first call.
    const GameModel held = game;
    // The home screen and the games model keep separate lists. Removing from one alone would leave
    // the row on screen, or bring it back at the next fill.
    if (ScreenSet* ctrls = screenSet()) ctrls->get<HomeScreenCtrl>().removeGame(held);
    if (ModelsCtrl* m = models()) m->games.removeGame(held);
}

// --- listeners -------------------------------------------------------------------

void HomeScreenScenario::installListeners() {
    ScreenSet* ctrls = screenSet();
    if (!ctrls) return;
    // Set only once the screen set is there, which is how the arrival handler knows whether to try
    // again.
    listenersInstalled = true;
    HomeScreenCtrl& home = ctrls->get<HomeScreenCtrl>();
    home.setPlayNowListener([this](void*) {
        // Without a session the tap is ignored with no message.
        if (!isSessionOpen()) return;
        sendEvent("game.single.setup");
        sendEvent("game.single.start");
    });
    home.setLevelUpListener([this](void*) { levelUp(); });
    home.setResendVerificationEmailListener([this](void*) { resendVerificationEmail(); });
    home.setGamesRefreshListener([this](void*) { refreshGames(); });
    installGameListeners(home);
    home.setDismissTipListener([this](void* argument) {
        if (!argument) return;
        // Copied because both removals below still need the tip, whatever becomes of the row that
        // passed it.
        Tip copy = *static_cast<const Tip*>(argument);
        // The empty callback means nobody waits for the outcome; the tip leaves the model and the
        // feed at once.
        copy.dismiss(Callback());
        if (ModelsCtrl* m = models()) m->tips.removeTip(copy);
        if (ScreenSet* c = screenSet()) c->get<HomeScreenCtrl>().removeTip(copy);
    });
    home.setUpdateAppListener([](void*) {
        if (engine::Application* app = engine::Application::getInstance()) app->openURL(kStoreLink);
        else ZV_LOG("--- HomeScreenScenario: no application to open %s", kStoreLink);
    });
    home.setCategoryListener([this](void*) {
        // Stored before the transition, so the origin is already known when the category screen
        // opens.
        if (ZVAppCtrl* app = scenarios()) app->setCategoryOpenedFrom("tips");
        makeTransition("CategoryScreenState");
    });
    installInvitationListeners(home);
    home.setPlayWithFriendListener([this](void*) {
        if (!isSessionOpen()) return;
        ModelsCtrl* m = models();
        // A player at level 0 is asked to log in instead. The tap ends there: nothing here
        // continues to the friend screen after the login.
        if (m && m->playerProfile.getAuthLevel() == 0) {
            sendEvent("auth.requestLogin");
            return;
        }
        makeTransition("PlayAFriendScreenState");
    });
}

void HomeScreenScenario::installGameListeners(HomeScreenCtrl& home) {
    home.setResponseAChallengeListener([this](void* game) {
        if (game) continueWithFriend("game.with.friend.continue", *gameOf(game));
    });
    home.setDeclineAChallengeListener([this](void* game) {
        if (game) declineChallenge(*gameOf(game));
    });
    home.setDismissAGameListener([this](void* game) {
        if (!game) return;
        GameModel held = *gameOf(game);
        // The outcome is not awaited, so the game leaves both lists right away.
        held.dismiss(Callback());
        removeGame(held);
    });
    home.setResponseNudgedListener([this](void* game) {
        if (game) continueWithFriend("game.with.friend.continue", *gameOf(game));
    });
    home.setShowGameResultsListener([this](void* game) {
        if (game) continueWithFriend("game.with.friend.show_results.from_game_list", *gameOf(game));
    });
    home.setShowDeclinedGameResultsListener([this](void* game) {
        if (!game) return;
        // A copy: the row holding the game may go with the games list.
        const GameModel held = *gameOf(game);
        continueWithFriend("game.with.friend.show_results_of_declined_game", held);
        // Only the games model drops the game here; the home feed follows when it is next filled
        // from that model.
        if (ModelsCtrl* m = models()) m->games.removeGame(held);
    });
    home.setNudgeAGameListener([this](void* game) {
        if (!game) return;
        GameModel copy = *gameOf(game);
        // The copy is set to waiting before the nudge is sent, and the same copy then replaces the
        // game in the model and in the feed, so the row changes without waiting for an answer.
        copy.setState(GameModel::Wait);
        copy.nudge(Callback());
        if (ModelsCtrl* m = models()) m->games.refreshGame(copy);
        if (ScreenSet* c = screenSet()) c->get<HomeScreenCtrl>().refreshGame(copy);
    });
}

void HomeScreenScenario::installInvitationListeners(HomeScreenCtrl& home) {
    home.setDismissInvitationListener([this](void* game) {
        if (!game) return;
        const GameModel held = *gameOf(game);
        // The opponent is taken from the copy, so it stays usable after the game has been removed.
        // Unlike accepting or declining, dismissing does not wait for the server before the row
        // goes.
        const FriendModel opponent(held.getFriendData());
        removeGame(held);
        if (ModelsCtrl* m = models()) m->friends.dismissInvitation(opponent, Callback());
    });
    home.setStartNewGameListener([this](void* game) {
        if (!game) return;
        const FriendModel opponent(gameOf(game)->getFriendData());
        // The friend moves to the front before the events go out. The game stays in the feed, as
        // only its friend data is used.
        if (ModelsCtrl* m = models()) m->friends.putFriendToFront(opponent);
        sendEvent("game.with.friend.setup");
        sendEvent("game.with.friend.startnew", opponent.getData());
    });
    home.setRemoveInvitationListener([this](void* game) {
        if (!game) return;
        const GameModel held = *gameOf(game);
        const FriendModel opponent(held.getFriendData());
        // Removed before the request and with no callback to report a failure, just as when an
        // invitation is dismissed.
        removeGame(held);
        if (ModelsCtrl* m = models()) m->friends.removeInvitation(opponent, Callback());
    });
    home.setAcceptInvitationListener([this](void* game) {
        // Accepting and declining need the server's answer first, so the row is left in place
        // until the handlers below have it.
        if (game) acceptInvitation(*gameOf(game));
    });
    home.setDeclineInvitationListener([this](void* game) {
        if (game) declineInvitation(*gameOf(game));
    });
}

// --- handlers --------------------------------------------------------------------

void HomeScreenScenario::levelUp() {
    if (!isSessionOpen()) return;
    ModelsCtrl* m = models();
    if (!m) return;
    // The offer is skipped only when all three counts are nonzero: 2, 1 and 1 start the game,
    // while 2, 0 and 1 ask first. A profile without power-ups starts the game whatever its counts
    // are.
    const Profile& profile = m->playerProfile;
    // A negative count counts as held: only zero is missing.
    if (profile.isWithoutPowerups() ||
        (profile.getRemove2Count() != 0 && profile.getCopyCatCount() != 0 && profile.getDoubleDownCount() != 0)) {
        startLevelUpGame();
        return;
    }
    ZVAppCtrl* app = scenarios();
    if (!app) return;
    // Only the negative button starts the game; any other answer leads to the shop.
    const Callback answer = guarded([this](void* button) {
        if (*static_cast<NativeAlert::ButtonType*>(button) == NativeAlert::Negative) startLevelUpGame();
        else makeTransition("PowerUpShopScreenState");
    });
    // Callback takes an untyped pointer, so the lambda passes the address of its own parameter.
    // That address is valid only during the call, and the handler reads it at once.
    app->dialogs.showMessageBoxWithCallback(
        "", "Would you like to purchase Power-Ups to help you defeat the Zevolant to Level Up?", "No", "Yes", "", 0,
        [answer](int, NativeAlert::ButtonType button) { answer(&button); });
}

void HomeScreenScenario::startLevelUpGame() {
    // The setup event has to precede the request; both the direct way and the dialog's answer come
    // through here to keep that order.
    sendEvent("game.single.levelup.setup");
    sendEvent("game.single.levelup.request");
}

void HomeScreenScenario::resendVerificationEmail() {
    ModelsCtrl* m = models();
    if (!m) return;
    // Stays up until the server answers. Both the success and the failure callback show their
    // message and then hide it.
    showBusy(true);
    m->session.sendVerificationEmail(guarded([this](void*) {
                                         showMessage("Verification e-mail successfully sent.", "Registration");
                                         showBusy(false);
                                     }),
                                     guarded([this](void*) {
                                         showMessage("Verification e-mail sending failed. Please try again later.",
                                                     "Registration");
                                         showBusy(false);
                                     }));
}

void HomeScreenScenario::refreshGames() {
    // One callback ends the indicator for a missing session, a failed games load and a failed tips
    // load.
    const Callback stop = guarded([](void*) {
        if (ScreenSet* c = screenSet()) c->get<HomeScreenCtrl>().stopGamesRefreshing();
    });
    ModelsCtrl* m = models();
    if (!isSessionOpen() || !m) {
        stop(nullptr);
        return;
    }
    // Tips are requested only after the games have come, so refreshDone() puts both lists into the
    // feed together.
    m->games.load(guarded([this, stop](void*) {
                      // The indicator stays at least a second after the games came.
                      const Callback join =
                          AsyncTools::createTimerWaitCallback(guarded([this](void*) { refreshDone(); }), 1.0f, 1);
                      // Success goes through the join with its timer, while a failure stops the
                      // indicator without that wait.
                      if (ModelsCtrl* models_ = models()) models_->tips.load(join, stop);
                  }),
                  stop);
}

void HomeScreenScenario::refreshDone() {
    // The player may have left home during the loading. Nothing is drawn then, as fillHome() takes
    // the same lists from the models at the next arrival.
    if (getCurrentScreenName() != kHome) return;
    ModelsCtrl* m = models();
    ScreenSet* ctrls = screenSet();
    if (!m || !ctrls) return;
    HomeScreenCtrl& home = ctrls->get<HomeScreenCtrl>();
    home.setGames(m->games.getGames());
    home.setTips(m->tips.getTips());
    // Last, so the new rows are in place when the indicator goes.
    home.stopGamesRefreshing();
}

void HomeScreenScenario::declineChallenge(const GameModel& game) {
    ZVAppCtrl* app = scenarios();
    if (!app) return;
    // The answer comes after this method has returned, when the row behind the reference may be
    // gone, so the lambda keeps its own copy.
    const GameModel held = game;
    const Callback answer = guarded([this, held](void* button) {
        // Any button but the positive one leaves the challenge in the feed.
        if (*static_cast<NativeAlert::ButtonType*>(button) != NativeAlert::Positive) return;
        GameModel declined = held;
        // The game is removed without waiting for the result of the decline.
        declined.decline(Callback());
        removeGame(declined);
    });
    app->dialogs.showMessageBoxYesNoWithCallback(
        "Decline", "Are you sure you want to decline the challenge from " + held.getOpponent().getNickname() + "?",
        "No", "Yes", [answer](int, NativeAlert::ButtonType button) { answer(&button); });
}

void HomeScreenScenario::acceptInvitation(const GameModel& game) {
    ModelsCtrl* m = models();
    if (!m) return;
    const GameModel held = game;
    showBusy(true);
    m->friends.acceptInvitation(FriendModel(held.getFriendData()), guarded([this, held](void* code) {
        // Only a code of 1 counts as accepted; a null pointer or, say, 0 is a refusal and leaves
        // the game in the feed.
        if (!code || *static_cast<int*>(code) != 1) {
            invitationRefused();
            return;
        }
        FirebaseManager::logEvent("zv_friend_accept", {{"from", "feed"}});
        removeGame(held);
        ModelsCtrl* models_ = models();
        if (!models_) return;
        // The busy screen stays up through this second request, so the player waits for the
        // updated friends list too.
        models_->friends.loadFriends(guarded([this](void*) {
            ScreenSet* ctrls = screenSet();
            ModelsCtrl* loaded = models();
            // The friends list is redrawn only if the player is on its screen by now; the busy
            // screen is hidden either way.
            if (ctrls && loaded && getCurrentScreenName() == "PlayAFriendScreenState")
                ctrls->get<FriendsListScreen>().setFriends(loaded->friends.getFriends());
            showBusy(false);
        }));
    }));
}

void HomeScreenScenario::declineInvitation(const GameModel& game) {
    ModelsCtrl* m = models();
    if (!m) return;
    const GameModel held = game;
    showBusy(true);
    m->friends.declineInvitation(FriendModel(held.getFriendData()), guarded([this, held](void* code) {
        // Read here, before the switch to the main thread, because the pointer is only known to be
        // valid during this callback. The lambda below carries the result by value.
        const bool declined = code && *static_cast<int*>(code) == 1;
        runOnMainThread([this, held, declined] {
            if (!declined) {
                invitationRefused();
                return;
            }
            FirebaseManager::logEvent("zv_friend_decline", {{"from", "feed"}});
            // The row goes only after the server has agreed, so a refused answer can be given
            // again.
            removeGame(held);
            showBusy(false);
        });
    }));
}

void HomeScreenScenario::invitationRefused() {
    ZV_LOG("--- HomeScreenScenario: the server refused the invitation answer");
    // Hidden before the message is shown, so the two do not overlap.
    showBusy(false);
    showMessage("Sorry, please try again later.", "");
    // Reloads the friends to match the server again; the empty callback means no screen is redrawn
    // from here.
    if (ModelsCtrl* m = models()) m->friends.loadFriends(Callback());
}

}  // namespace zv
