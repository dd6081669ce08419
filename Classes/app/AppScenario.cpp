/*
 * Takes the app from launch to its first screen and decides, on each return to the foreground,
 * whether to resume or start over. The start of the loading screen's transition begins a numbered
 * run: service descriptions, session, quiz logs, then seven parallel loads that join in
 * "app.init.ended". Callbacks carry their run's number and do nothing once a newer run has begun.
 * A timer watches each step and turns silence into "Network.fail". Reinit and reset clear the
 * game's state, and a new pass through the loading screen starts the chain again.
 */
#include "app/AppScenario.h"

#include "account/avatars/AvatarModel.h"
#include "account/feed/FeedLoggerCtrl.h"
#include "account/purchases/IAPManager.h"
#include "account/session/Session.h"
#include "api/Api.h"
#include "api/HttpClient.h"
#include "core/Lib.h"
#include "game/models/ModelsCtrl.h"
#include "app/Scenarios.h"
#include "core/app/ZVAppCtrl.h"
#include "core/config/Config.h"
#include "core/flow/AsyncTools.h"
#include "core/log/CrashlyticsManager.h"
#include "core/log/ZVLog.h"
#include "core/native/FirebaseManager.h"
#include "core/native/LocalNotification.h"
#include "core/native/NativeAlert.h"
#include "game/logs/QuizLogCtrl.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "core/flow/ZVScreens.h"

#include "engine/storage/UserDefault.h"
#include "app/root/AppScreenView.h"
#include "app/root/AppScreenViewCtrls.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace zv {

namespace {

constexpr const char* kServerAddressKey = "zv.server.address";
constexpr const char* kSessionResetKey = "zV.session.reseted";
constexpr const char* kLoadingState = "LoadingScreenState";

// May be null, so callers check it before use.
AppScreen* rootScreen() { return AppScreenCtrl::getInstance()->get(); }

std::string levelUpMessage(const Profile& profile) {
    return "Congratulations on earning 10k points. You now have the opportunity to level-up!\nFor this level, you have " +
           profile.getTriesLevelUpStr() + " chances each " + profile.getHoursLevelUpStr() +
           "-hours to beat the Zevolant. If you win, you will advance to the next level.";
}

// A payload member read as text without adding it when it is missing.
std::string member(const ApiObject& data, const char* key) {
    return data.isKeySet(key) ? data[key].getString() : std::string();
}

}  // namespace

AppScenario::AppScenario() {
    on("app.started", [this](const Event&) { onStarted(); });
    // The chain hangs on this transition and not on "app.started", so each way to the loading
    // screen, a reinit included, begins a new run.
    detectTransitionToBegun(kLoadingState, [this](void*) { onLoadingBegun(); });
    detectTransitionToEnd(kLoadingState, [this](void*) { sendEvent("network.unblock.reconnect.button"); });
    on("app.init.ended", [this](const Event&) { onInitEnded(); });
    on("app.background", [this](const Event&) { onBackground(); });
    on("app.resume.without.background", [this](const Event&) {
        if (getCurrentScreenName() == "QSQuestionScreenState") sendEvent("skip.question.after.pause");
    });
    on("app.foreground", [this](const Event&) { onForeground(); });
    on("app.reinit", [this](const Event&) { onReinit(); });
    // This protection and the next one last for a single return: onForeground sets both flags to
    // true again once it has decided.
    on("app.protectFromClearingOnMinimization", [this](const Event&) { clearOnMinimization = false; });
    on("app.protectFromClearingOnFocusLost", [this](const Event&) { clearOnFocusLost = false; });
    // A failed step ends the run: the overlay's Reconnect starts the next one.
    on("Network.fail", [this](const Event&) { stopTimer(kStepTimer); });
}

// Wraps a step so that it runs only while its run is the current one. If run 3 begins while run 2
// still waits for its session, the late reply compares 2 with 3 and is ignored. The callback's
// argument is dropped, so a handler that needs it must make these checks itself.
Callback AppScenario::inRun(uint64_t run, std::function<void()> fn) {
    // A later run makes this one stale.
    std::weak_ptr<bool> alive = lifetime;
    return [this, alive, run, fn = std::move(fn)](void*) {
        // The lifetime is tested first, since chainRun may be read only while the scenario still
        // exists.
        if (!alive.expired() && run == chainRun) fn();
    };
}

void AppScenario::watchStep(uint64_t run, const char* step) {
    guardStep(run, step, network::newclass::HttpClient::getRepliesHandedOver());
}

void AppScenario::guardStep(uint64_t run, const std::string& step, uint64_t repliesSeen) {
    // A call may spend every try up to the whole-transfer time-out; a step
    // with calls in a row or pictures to fetch hears replies meanwhile, and
    // each window with a reply earns another.
    const Config* config = Config::getInstance();
    // With 3 tries and a read time-out of 10 the window is 30 seconds. Values below 1 count as 1,
    // so the window is never zero.
    const float seconds =
        static_cast<float>(std::max(config->requestTries, 1)) * static_cast<float>(std::max(config->readTimeout, 1));
    startTimer(
        [this, run, step, repliesSeen](float) {
            if (run != chainRun || initEnded) return;
            const uint64_t replies = network::newclass::HttpClient::getRepliesHandedOver();
            // The counter belongs to the HTTP client as a whole, so a reply to any request earns
            // the step another full window, measured from the new count.
            if (replies != repliesSeen) {
                ZV_LOG("--- start-up step \"%s\" still hears from the network; it waits on", step.c_str());
                guardStep(run, step, replies);
                return;
            }
            ZV_LOG("--- start-up step \"%s\" had no answer in time; it failed", step.c_str());
            ApiObject failure;
            failure["code"] = -1;
            sendEvent("Network.fail", failure);
        },
        seconds, kStepTimer);
}

void AppScenario::onStarted() {
    // Loaded before the transition, because its beginning already starts the chain.
    scenarios()->settings.load();
    makeTransition(kLoadingState);
}

void AppScenario::onLoadingBegun() {
    // Raised before any request goes out, which makes the callbacks of the previous run stale at
    // once.
    const uint64_t run = ++chainRun;
    // The step timer stays quiet while this is true, so it has to be cleared for the new run to be
    // watched.
    initEnded = false;
    if (AppScreenViewCtrls* ctrls = viewCtrls()) ctrls->loadingScreenCtrl.runBusyAnimation();
    Api& api = scenarios()->getApi();
    api.setServerAddress(engine::UserDefault::getInstance()->getStringForKey(kServerAddressKey));
    watchStep(run, "service descriptions");
    // Success alone leads to the next step; the empty failure callback leaves the chain where it
    // stands.
    api.init(inRun(run, [this, run] { servicesReady(run); }), Callback());
}

void AppScenario::servicesReady(uint64_t run) {
    watchStep(run, "session");
    models()->session.init(inRun(run, [this, run] { sessionReady(run); }));
}

void AppScenario::sessionReady(uint64_t run) {
    Session::getFCMToken();
    watchStep(run, "quiz logs");
    // A refusal is the server's answer: the logs stay for a later send and
    // the chain goes on. With no answer the network failure ends the run.
    std::weak_ptr<bool> alive = lifetime;
    // The failure handler is written out because it needs the argument that inRun drops: a null
    // pointer means no answer, anything else is the server's refusal.
    models()->games.sendQuizLogs(inRun(run, [this, run] { logsSent(run); }), [this, alive, run](void* refusedCode) {
        if (!refusedCode || alive.expired() || run != chainRun) return;
        ZV_LOG("--- start-up: the stored quiz logs were refused, the start-up goes on");
        logsSent(run);
    });
}

void AppScenario::logsSent(uint64_t run) {
    ZVAppCtrl* app = scenarios();
    if (Scenarios* registry = app->getScenarios()) registry->categoryScreenScenario.sendLog();
    watchStep(run, "player data");
    // Seven loads must report before the init ends: profile, friends, tips, games, topic pictures,
    // avatars and purchases. The number has to change together with the loads below, or the event
    // comes too early or not at all.
    const Callback join = AsyncTools::createWaitCallback(inRun(run, [this] { sendEvent("app.init.ended"); }), 7);
    ModelsCtrl* m = models();
    // The profile does not get the join directly; profileLoaded calls it after its own work.
    m->playerProfile.load(inRun(run, [this, run, join] { profileLoaded(run, join); }), Callback());
    m->friends.loadFriends(join);
    m->tips.load(join, Callback());
    m->games.load(join, Callback());
    m->topicPictures.load(join);
    AvatarModel::init(app->getApi(), join);
    IAPManager::getInstance()->init(join);
}

void AppScenario::profileLoaded(uint64_t run, const Callback& join) {
    if (run != chainRun) return;
    const Profile& profile = models()->playerProfile;
    // The first four characters of the address tell apart equal profile ids on different servers:
    // "game.host" and id "17" give "game_17".
    const std::string address = scenarios()->getApi().getServerAddress();
    // Every address the game stores is a host name longer than this; a
    // shorter one is taken whole.
    const std::string userId = address.substr(0, 4) + "_" + profile.getId();
    CrashlyticsManager::setUserData(userId, profile.getNickname());
    FirebaseManager::setUserId(userId);
    for (const auto& property : profile.getFirebaseUserProperties())
        FirebaseManager::setUserProperty(property.first, property.second);
    // Called last, so the init cannot end before the crash and analytics user is set.
    join(nullptr);
}

void AppScenario::onInitEnded() {
    // Set as well as stopping the timer, since the timer's callback checks this flag too.
    initEnded = true;
    stopTimer(kStepTimer);
    ZVAppCtrl* app = scenarios();
    ModelsCtrl* m = models();
    sendEvent("state.logger.send.logs");
    FeedLoggerCtrl::getInstance()->sendLogs(Callback(), Callback());

    // Copied before the session's mark is set below; chooseFirstScreen later reads this copy to
    // recognise a first run.
    app->firstRun = Session::isFirstRun();
    if (app->firstRun) Session::setFirstRunHappened();
    AppScreenViewCtrls* ctrls = viewCtrls();
    if (ctrls) ctrls->headerCtrl.testModeTapsEnabled = true;

    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // The flag is cleared at the end of the block, so a session reset is handled once and not at
    // every start.
    if (settings->getBoolForKey(kSessionResetKey, false)) {
        Config::getInstance()->resetCountPlayedGames();
        if (LocalNotification::isNotificationWindowShowed()) LocalNotification::requestPermission();
        settings->setBoolForKey(kSessionResetKey, false);
    }

    m->singleGame.preloadMatchedOpponents();
    if (ctrls) ctrls->loadingScreenCtrl.stopBusyAnimation();
    m->games.loadNewWinLoseImages();

    Profile& profile = m->playerProfile;
    AppScreen* root = rootScreen();
    if (profile.isLevelUpActive()) {
        if (root) root->fadeDarkBackground();
        // The profile remembers that the message was shown, so later starts during the same
        // level-up only darken the background.
        if (!profile.isLevelUpMessageShown()) {
            app->dialogs.showMessageBox(levelUpMessage(profile), "Info");
            profile.setLevelUpMessageShown(true);
        }
    } else if (root) {
        root->fadeNormalBackground();
    }

    // A true result means the notification has already chosen where to go. Otherwise the start
    // goes on as usual.
    if (Session::isAppStartedByNotification() && openAppFromNotificationData()) return;
    chooseFirstScreen();
}

// A returning or authorized player goes to the first screen that applies: missing user name, then
// hard login, then home. A new player without authorization goes straight into a first game if the
// profile asks for one and a session exists, and to the easy start otherwise.
void AppScenario::chooseFirstScreen() {
    const Profile& profile = models()->playerProfile;
    if (!scenarios()->firstRun || profile.isAuthorized()) {
        if (profile.isUserNameRequired()) {
            makeTransition("SignUp2ScreenState");
        } else if (profile.isNeedShowHardLoginScreen()) {
            makeTransition("QSLoginHardScreenState");
        } else {
            makeTransition("HomeScreenState");
        }
        return;
    }
    if (profile.isFirstStartWithGame()) {
        if (!Session::getSid().empty()) {
            sendEvent("game.single.setup");
            sendEvent("game.single.start");
            return;
        }
        // Without a session no game can start; the loading screen would stay for good.
        ZV_LOG("--- first game asked for without a session: easy start instead");
    }
    makeTransition("EasyStartScreenState");
}

void AppScenario::onBackground() {
    const std::string state = getCurrentScreenName();
    ZV_LOG("--- app pause: %s", state.c_str());
    // On the matching screen the decision waits for the return, when the length of the pause is
    // known. The three screens named below leave the flag alone, so a return from them normally
    // starts over. From any other screen the app resumes where it was.
    if (state == "OpponentMatchingScreenState") {
        pausedOnMatching = true;
        pausedAt = Lib::getTimestampInMillis();
    } else if (state != "QSWinLoseScreenState" && state != "QSQuestionScreenState" &&
               state != "QSLoginHardScreenState") {
        clearOnMinimization = false;
    }
    // Cleared on the way out, so a flag found on return comes from a notification opened after
    // this pause.
    Session::setAppStartedByNotification(false);
}

void AppScenario::onForeground() {
    // A pause of exactly the grace time still counts as short and keeps the matching screen.
    if (pausedOnMatching && Lib::getTimestampInMillis() - pausedAt <= kMatchingGraceMillis) clearOnMinimization = false;
    if (Session::isAppStartedByNotification()) {
        resetGameState();
        if (!openAppFromNotificationData()) {
            // Without this, onInitEnded would find the flag after the restart and try the same
            // notification again.
            Session::setAppStartedByNotification(false);
            sendEvent("app.started");
        }
    } else if ((clearOnMinimization && clearOnFocusLost) || !scenarios()->getApi().isInited()) {
        resetGameState();
        sendEvent("app.started");
    } else {
        sendEvent("not.clear.on.resume");
        if (getCurrentScreenName() == "HomeScreenState") {
            models()->games.load(
                [this](void*) {
                    // Checked a second time because the player may have left the home screen while
                    // the games were loading.
                    if (getCurrentScreenName() != "HomeScreenState") return;
                    if (AppScreenViewCtrls* ctrls = viewCtrls())
                        ctrls->homeScreenCtrl.setGames(models()->games.getGames());
                },
                Callback());
        }
    }
    // The three values are reset only after the decision above has used them, ready for the next
    // pause.
    pausedOnMatching = false;
    clearOnMinimization = true;
    clearOnFocusLost = true;
    sendEvent("websocket.reconect");
}

// The part shared by reinit and reset. Hiding the busy indicator and the network overlay, and
// clearing the screen, is left to the callers.
void AppScenario::stopEverything(ZVAppCtrl* app) {
    app->stopAllScheduled();
    app->stopAllActions();
    app->unscheduleAll();
    app->cancelAllRequests();
    // A game stopped here never sends its result: the next flush takes it.
    newclass::QuizLogCtrl::getInstance()->leavePlay("the game state was reset");
    app->audio.stopAllSounds();
    models()->friendGame.clearCache();
    models()->singleGame.clearCache();
    if (AppScreenViewCtrls* ctrls = viewCtrls()) ctrls->opponentMatchingScreenCtrl.clearAvatars();
}

// Goes straight to the loading screen without "app.started", so the settings are not loaded again.
// The new run begins with that transition.
void AppScenario::onReinit() {
    ZV_LOG("--- app reinit");
    ZVAppCtrl* app = scenarios();
    stopEverything(app);
    AppScreenViewCtrls* ctrls = viewCtrls();
    if (ctrls) ctrls->networkFailedScreenCtrl.hide();
    app->hideBusy();
    if (Scenarios* registry = app->getScenarios()) registry->networkScenario.reset();
    if (AppScreen* root = rootScreen()) {
        root->clearCurrentScreenState();
        root->removeScreenView(root->getViews().headerView);
        root->removeScreenView(root->getViews().footerView);
    }
    // The button stays blocked until the loading screen's transition ends, where the handler set
    // in the constructor unblocks it.
    sendEvent("network.block.reconnect.button");
    makeTransition(kLoadingState);
}

// Clears everything but does not choose what comes next: the caller then opens a notification or
// sends "app.started".
void AppScenario::resetGameState() {
    sendEvent("clear.on.resume");
    // Needed only in the middle of a transition, whose blocking is lifted before the screen is
    // cleared.
    if (AppScreen* root = rootScreen(); root && root->getTransitionCtrl().isTransitionPerforming()) {
        root->getTransitionCtrl().resetTransitionBlocking();
        root->clear();
    }
    sendEvent("app.started.time");
    // Reaches the requests of the shared HTTP client; stopEverything below cancels those the app
    // tracks itself.
    network::newclass::HttpClient::getInstance()->cancelAllRunningRequests();
    NativeAlert::dismiss();
    ZVAppCtrl* app = scenarios();
    stopEverything(app);
    if (ZVScreens* screens = ZVScreens::getInstance()) screens->clear();
    app->hideBusy();
    if (Scenarios* registry = app->getScenarios()) registry->networkScenario.reset();
    if (AppScreenViewCtrls* ctrls = viewCtrls()) ctrls->networkFailedScreenCtrl.hide();
    sendEvent("network.unblock.reconnect.window");
}

// Returns true when it has started a transition or a game, so the caller must not pick a screen.
// False leaves that choice to the caller, also for kinds that are only logged.
bool AppScenario::openAppFromNotificationData() {
    if (!Session::isAppStartedByNotification()) return false;
    const ApiObject payload = Session::getOpenAppNotificationCommand();
    if (!payload.isKeySet("msgType")) return false;
    const std::string kind = member(payload, "msgType");
    ModelsCtrl* m = models();
    // A required hard login comes before every kind of notification, so the payload is not
    // followed then.
    if (m->playerProfile.isNeedShowHardLoginScreen()) {
        makeTransition("QSLoginHardScreenState");
        return true;
    }
    if (kind == "results") {
        FirebaseManager::logEvent("zv_notification_view_results", {});
        GameModel* game = m->games.getGameById(member(payload, "idGame"));
        // A missing or unknown game id ends here, before the header is hidden or an event is sent.
        if (!game) return false;
        const ApiObject data = game->getGameData();
        if (AppScreenViewCtrls* ctrls = viewCtrls()) ctrls->headerCtrl.hide();
        sendEvent("game.with.friend.setup");
        sendEvent("game.with.friend.show_results.from_notification_open_app", data);
        return true;
    }
    if (kind == "levelUp") {
        FirebaseManager::logEvent("zv_notification_levelup_reattempt", {});
        return false;
    }
    if (kind == "challenged") {
        FirebaseManager::logEvent("zv_notification_you_were_invited", {});
        return false;
    }
    if (kind == "friendOnline") {
        const std::string friendId = member(payload, "friendId");
        // Each condition must hold before a game is set up: the challenge action, a session, and a
        // friend id that is in the player's list.
        if (member(payload, "action") != "challenge" || Session::getSid().empty() || !payload.isKeySet("friendId") ||
            !m->friends.hasFriend(friendId))
            return false;
        // Taken as a copy, since the next call reorders the list and the data is still needed for
        // the event after it.
        const FriendModel challenged = m->friends.getFriendById(friendId);
        m->friends.putFriendToFront(challenged);
        sendEvent("game.with.friend.setup");
        sendEvent("game.with.friend.startnew", challenged.getData());
        return true;
    }
    if (kind == "reengageAfter24hours") {
        // An active level-up also refuses the quick game, so the player gets the ordinary first
        // screen.
        if (member(payload, "action") != "playNow" || Session::getSid().empty() || m->playerProfile.isLevelUpActive())
            return false;
        sendEvent("game.single.setup");
        sendEvent("game.single.start");
        return true;
    }
    // A kind not handled above is treated like an ordinary start.
    return false;
}

}  // namespace zv
