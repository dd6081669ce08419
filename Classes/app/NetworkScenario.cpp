/*
 * Brings failures from the HTTP client, the API and the avatar loader together in one
 * "Network.fail" event, whose handler stops the running requests and shows the reconnect overlay.
 * Reconnecting takes one of two ways: before start-up has ended it initialises the API again and
 * restarts the flow, afterwards it sends pending logs, reloads the models and brings the player
 * home. A few flags tie the steps together, telling whether failures are ignored, whether the
 * overlay is up and whether start-up is complete. They must be cleared on the success path, or the
 * next failure would go unseen.
 */
#include "app/NetworkScenario.h"

#include "account/avatars/AvatarModel.h"
#include "api/Api.h"
#include "api/HttpClient.h"
#include "game/models/ModelsCtrl.h"
#include "app/Scenarios.h"
#include "core/app/ZVAppCtrl.h"
#include "core/flow/AsyncTools.h"
#include "core/log/ZVLog.h"
#include "game/logs/QuizLogCtrl.h"
#include "menus/CategoryScreenScenario.h"
#include "menus/GalleryScreenScenario.h"
#include "menus/HomeScreenScenario.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "app/root/AppScreenViewCtrls.h"
#include "core/flow/ZVScreens.h"

namespace zv {

namespace {

using network::newclass::HttpClient;

ApiObject failure(int code) {
    ApiObject data;
    data["code"] = code;
    return data;
}

}  // namespace

NetworkScenario::NetworkScenario(Api& api) : api(api) {
    HttpClient* client = HttpClient::getInstance();
    client->failCallback = [this](int status) {
        ZV_LOG("--- HttpClient::getInstance()->setFailCallback");
        sendEvent("Network.fail", failure(status));
    };
    // This source and the avatar loader give no status, so they report -1, which the handler
    // treats like any code other than 420.
    api.setFailListener([this](void*) {
        ZV_LOG("--- Api::getInstance().setFailListener");
        sendEvent("Network.fail", failure(-1));
    });
    AvatarModel::setNetworkFailListener([this](void*) {
        ZV_LOG("--- AvatarModel::setNetworkFailListener");
        sendEvent("Network.fail", failure(-1));
    });
    // These two capture the pointer to the flag and not the scenario; the destructor leaves them
    // installed.
    client->busyStartCallback = [flag = requestPerforming] { flag->store(true); };
    client->busyEndCallback = [flag = requestPerforming] { flag->store(false); };
    if (AppScreenViewCtrls* ctrls = viewCtrls())
        ctrls->networkFailedScreenCtrl.setReconnectListener([this](void*) { onReconnect(); });

    // From here on a reconnect keeps the session and goes home instead of running start-up again.
    on("app.init.ended", [this](const Event&) { appInited = true; });
    on("network.block.reconnect.button", [this](const Event&) { reconnectBlocked = true; });
    on("network.unblock.reconnect.button", [this](const Event&) { reconnectBlocked = false; });
    // Failures are ignored while questions are played, and an overlay already up is hidden. The
    // end of the quiz or an explicit unblock event makes them count again.
    detectTransitionBegun("OpponentMatchingScreenState", "QSQuestionScreenState", [this](void*) {
        failureSuppressed = true;
        if (AppScreenViewCtrls* ctrls = viewCtrls()) ctrls->networkFailedScreenCtrl.hide();
    });
    on("quiz.ended", [this](const Event&) { failureSuppressed = false; });
    on("network.unblock.reconnect.window", [this](const Event&) { failureSuppressed = false; });
    on("Network.fail", [this](const Event& event) { onNetworkFail(event.getData()); });
}

NetworkScenario::NetworkScenario() : NetworkScenario(*Api::getInstance()) {}

// The callbacks removed here capture this scenario and would otherwise be called on a destroyed
// object.
NetworkScenario::~NetworkScenario() {
    HttpClient::getInstance()->failCallback = nullptr;
    api.setFailListener({});
    AvatarModel::setNetworkFailListener({});
    if (AppScreenViewCtrls* ctrls = viewCtrls()) ctrls->networkFailedScreenCtrl.setReconnectListener({});
}

// Returns to the state before start-up, so the next reconnect initialises the API again.
void NetworkScenario::reset() {
    overlayShown = false;
    appInited = false;
}

void NetworkScenario::onNetworkFail(const ApiObject& data) {
    if (failureSuppressed) return;
    const int code = data["code"].getInt();
    ZV_LOG("--- Network.fail code: %d", code);
    // A cancelled transfer is no failure.
    if (code == 420) return;
    ZVAppCtrl* app = scenarios();
    app->hideBusy();
    stopTimer("slowLoading");
    app->cancelAllRequests();
    // Stays set until a reconnect succeeds; meanwhile the back key is ignored outside the question
    // screen.
    app->networkFailed = true;
    // Every code leaves the player waiting on something that will not come.
    runOnMainThread([this] { showOverlay(); });
}

void NetworkScenario::showOverlay() {
    // Several requests can fail together and each queues a call. With three failures the first
    // shows the overlay and the other two return here.
    if (overlayShown) return;
    overlayShown = true;
    ZVScreens* screens = ZVScreens::getInstance();
    const std::string state = screens->getCurrentScreenStateName();
    // On these two screens the message is the one about pending points instead of the general one.
    const bool pointsPending = state == "QSWinLoseScreenState" || state == "QSResultWithFriendScreenState";
    sendEvent("matchingScreen.wheelItems.cancel");
    sendEvent("loadingScreen.hideHourglass");
    sendEvent("categoryScreen.hideHourglass");
    sendEvent("settingsScreen.hideHourglass");
    sendEvent("resultsScreen.hideHourglass");
    if (AppScreenViewCtrls* ctrls = viewCtrls())
        ctrls->networkFailedScreenCtrl.show(pointsPending ? kPointsPendingMessage : kReconnectMessage);
    // The destination is checked too, because during a transition the current state may still name
    // the screen being left.
    if (state == "OpponentMatchingScreenState" ||
        screens->getPerformingTransitionDstState() == "OpponentMatchingScreenState")
        sendEvent("network.fail.on.load.quiz");
}

void NetworkScenario::onReconnect() {
    if (reconnectBlocked) return;
    AppScreenViewCtrls* ctrls = viewCtrls();
    if (!ctrls) return;
    ZVAppCtrl* app = scenarios();
    // Disabled until the attempt ends, so a second tap cannot start a parallel one. Failure
    // enables the button again with the overlay still up; success hides the overlay.
    ctrls->networkFailedScreenCtrl.setEnabled(false);
    app->showBusy();
    auto enableAgain = [this, app](void*) {
        app->hideBusy();
        if (AppScreenViewCtrls* owner = viewCtrls()) owner->networkFailedScreenCtrl.setEnabled(true);
    };
    if (appInited) {
        // The failure cancelled the game's own result send, if one ran; the
        // player goes home, so the flush takes the quiz.
        newclass::QuizLogCtrl::getInstance()->leavePlay("a network failure");
        sendQuizLogsAndLoadNeededModels(
            [this, app](void*) {
                // Cleared before navigating, so a failure during the way home can show the overlay
                // again.
                overlayShown = false;
                if (getCurrentScreenName() == "HomeScreenState") {
                    refreshHomeScreen();
                } else {
                    goHomeScreen();
                }
                app->hideBusy();
                if (AppScreenViewCtrls* owner = viewCtrls()) owner->networkFailedScreenCtrl.hide();
                app->networkFailed = false;
            },
            enableAgain);
        return;
    }
    // Each description that fails reports; the button comes back once.
    api.init(
        [this, app](void*) {
            overlayShown = false;
            if (AppScreenViewCtrls* owner = viewCtrls()) owner->networkFailedScreenCtrl.hide();
            // Start-up runs again from the application's own flow; this scenario only announces
            // that the services are described.
            sendEvent("app.reinit");
            app->hideBusy();
            app->networkFailed = false;
        },
        AsyncTools::createAtLeastOneCallback(enableAgain, Api::kServiceCount));
}

// Works in two stages: the quiz and feed logs must both be sent before any model is loaded, and
// one failed send ends the attempt. The category log is sent alongside, but nothing waits for its
// result.
void NetworkScenario::sendQuizLogsAndLoadNeededModels(const Callback& onDone, const Callback& onFail) {
    Callback wait = AsyncTools::createWaitCallback([this, onDone, onFail](void*) { loadNeededModels(onDone, onFail); },
                                                   2);
    // Both sends may fail, yet the caller hears of it once.
    Callback fail = AsyncTools::createAtLeastOneCallback(onFail, 2);
    ZVAppCtrl* app = scenarios();
    ModelSteps::run(app->modelSteps.sendQuizLogs, wait, fail);
    ModelSteps::run(app->modelSteps.sendFeedLogs, wait, fail);
    if (Scenarios* standing = app->getScenarios()) standing->categoryScreenScenario.sendLog();
}

// The count of 3 stands for profile, games and tips. Adding or removing a load means changing it
// in both callbacks, or completion would come too early or not at all.
void NetworkScenario::loadNeededModels(const Callback& onDone, const Callback& onFail) {
    Callback wait = AsyncTools::createWaitCallback(
        [onDone](void*) {
            if (onDone) onDone(nullptr);
        },
        3);
    Callback fail = AsyncTools::createAtLeastOneCallback(onFail, 3);
    ZVAppCtrl* app = scenarios();
    app->getModels().playerProfile.load(wait, fail);
    app->getModels().games.load(wait, fail);
    ModelSteps::run(app->modelSteps.loadTips, wait, fail);
}

// Home is not the goal in every case: a required log-in comes first, and a player in the middle of
// signing up stays there, with the gallery loading its images again or the form enabled, so the
// entries are not abandoned.
void NetworkScenario::goHomeScreen() {
    ZVAppCtrl* app = scenarios();
    AppScreenViewCtrls* ctrls = viewCtrls();
    Scenarios* standing = app->getScenarios();
    const std::string state = getCurrentScreenName();
    if (app->getModels().playerProfile.isNeedShowHardLoginScreen()) {
        app->hideBusy();
        makeTransition("QSLoginHardScreenState");
    } else if (state == "HomeScreenState") {
        app->hideBusy();
    } else if (state == "GalleryScreenState" && standing &&
               standing->galleryScreenScenario.getCallingState() == "SignUp2ScreenState") {
        if (ctrls) ctrls->galleryScreenCtrl.getGallery().startLoadImagesByParts();
        app->hideBusy();
    } else if (state == "SignUp2ScreenState") {
        if (ctrls) ctrls->signUp2ScreenCtrl.setEnabled(true);
        app->hideBusy();
    } else {
        // A transition already under way is left to finish, and no second one is started over it.
        if (ZVScreens::getInstance()->isTransitionPerforming()) return;
        // The lock is lifted before the transition is requested, as whatever set it may have been
        // cut off by the failure.
        if (standing && standing->homeScreenScenario.isHomeScreenTransitionLocked())
            standing->homeScreenScenario.setHomeScreenTransitionLocked(false);
        if (AppScreen* root = AppScreenCtrl::getInstance()->get())
            root->makeTransition("HomeScreenState", [app](void*) { app->hideBusy(); });
    }
}

// Used when the player is already home, where no transition would redraw the screen. The profile,
// the pressed button and the game list are set directly, and the game caches are dropped even if
// the view controllers are absent.
void NetworkScenario::refreshHomeScreen() {
    ZVAppCtrl* app = scenarios();
    if (AppScreenViewCtrls* ctrls = viewCtrls()) {
        ctrls->homeScreenCtrl.showPlayer(app->getModels().playerProfile);
        ctrls->footerCtrl.getBottomMenuCtrl().setButtonSelected(0);
        if (app->modelSteps.currentGames) ctrls->homeScreenCtrl.setGames(app->modelSteps.currentGames());
    }
    if (app->modelSteps.clearGameCaches) app->modelSteps.clearGameCaches();
}

}  // namespace zv
