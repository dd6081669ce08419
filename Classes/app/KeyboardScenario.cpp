/*
 * Decides what the back key does from the name of the current screen. The handler first drops
 * presses that come during a transition or a network failure, then serves the root and matching
 * screens, and only then applies the guards for a locked home transition and a running request.
 * What remains is either a plain transition or, on result and question screens, a chain: show
 * busy, send the quiz logs, reload models where needed, hide busy, leave. The order of these
 * checks decides which screens can still be left while a request runs.
 */
#include "app/KeyboardScenario.h"

#include "api/HttpClient.h"
#include "app/NetworkScenario.h"
#include "game/models/ModelsCtrl.h"
#include "app/Scenarios.h"
#include "core/app/ZVAppCtrl.h"
#include "core/flow/AsyncTools.h"
#include "core/log/ZVLog.h"
#include "game/logs/QuizLogCtrl.h"
#include "menus/GalleryScreenScenario.h"
#include "menus/HomeScreenScenario.h"
#include "screens/keyboard/ZVKeyboardCtrl.h"
#include "app/root/AppScreenView.h"
#include "app/root/AppScreenViewCtrls.h"
#include "core/flow/ZVScreens.h"

#include "engine/app/Director.h"

namespace zv {

KeyboardScenario::KeyboardScenario() {
    ZVKeyboardCtrl::getInstance()->addKeyUpListener([this](void* code) {
        // The press is published as an event instead of being handled here, so a key and a button
        // on screen end in the same handler.
        if (*static_cast<int*>(code) == ZVKeyboardCtrl::kBackKey) sendEvent("keyboard.back.press");
    });
    on("keyboard.back.press", [this](const Event&) { onBackPress(); });
    detectTransitionEnd("GalleryScreenState", "SettingsScreenState",
                        [this](void*) { sendEvent("settingsScreen.fill"); });
}

KeyboardScenario::~KeyboardScenario() { ZVKeyboardCtrl::getInstance()->addKeyUpListener({}); }

// The header flag matters only on the log-in branch; the home transition ignores it. The choice
// reads the profile as it is now, so callers that reload the profile must do so first.
void KeyboardScenario::goHomeOrHardLogin(bool showHeader) {
    if (models()->playerProfile.isNeedShowHardLoginScreen()) {
        makeTransition("QSLoginHardScreenState");
        if (showHeader) {
            if (AppScreenViewCtrls* ctrls = viewCtrls()) ctrls->headerCtrl.show();
        }
    } else {
        makeTransition("HomeScreenState");
    }
}

void KeyboardScenario::onBackPress() {
    ZVScreens* screens = ZVScreens::getInstance();
    if (screens->isTransitionPerforming()) {
        ZV_LOG("keyboard.back.press isTransitionPerforming() return");
        return;
    }
    const std::string state = screens->getCurrentScreenStateName();
    ZV_LOG("screenState = %s", state.c_str());
    ZVAppCtrl* app = scenarios();
    // During a network failure the key is ignored, except on the question screen, where the player
    // can still abandon the quiz.
    if (app->networkFailed && state != "QSQuestionScreenState") return;

    AppScreenViewCtrls* ctrls = viewCtrls();
    if (state == "HomeScreenState" || state == "EasyStartScreenState" || state == "QSLoginHardScreenState") {
        engine::Director::getInstance()->end();
        return;
    }
    // Handled before the request guard below, because a game being loaded is itself a request and
    // would otherwise keep the player here. The search, the requests and the model loading are all
    // stopped before the screen changes.
    if (state == "OpponentMatchingScreenState") {
        sendEvent("back.button.pressed.on.load.quiz");
        sendEvent("matchingScreen.wheelItems.cancel");
        if (ctrls) ctrls->opponentMatchingScreenCtrl.stopSearching();
        app->cancelAllRequests();
        if (app->modelSteps.cancelGameLoading) app->modelSteps.cancelGameLoading();
        // On a first run the player returns to the previous screen with its tagline shown;
        // otherwise the way out is home.
        if (app->firstRun) {
            if (AppScreenView* screenViews = views()) screenViews->easyStartScreenView.setShowTagline(true);
            makeTransitionBack();
            if (ctrls) ctrls->headerCtrl.show();
        } else {
            makeTransition("HomeScreenState");
        }
        return;
    }
    // Both guards apply to every screen handled below. Without the standing scenarios neither can
    // be asked, and the press goes through.
    Scenarios* standing = app->getScenarios();
    if (standing && standing->homeScreenScenario.isHomeScreenTransitionLocked()) {
        ZV_LOG("keyboard.back.press isHomeScreenTransitionLocked return");
        return;
    }
    if (standing && standing->networkScenario.isRequestPerforming()) {
        ZV_LOG("keyboard.back.press HTTP CLIENT BUYS: BUTTON BACK IGNORE");
        return;
    }

    const Profile& profile = models()->playerProfile;
    if (state == "FAQScreenState" || state == "StatScreenState" || state == "LogInScreenState" ||
        state == "CategoryScreenState" || state == "PlayAFriendScreenState" || state == "PowerUpShopScreenState" ||
        state == "QSNextActionLoggedInScreenState") {
        makeTransition("HomeScreenState");
    } else if (state == "SettingsScreenState") {
        app->hideBusy();
        makeTransition("HomeScreenState");
    } else if (state == "SignUpScreenState") {
        makeTransition(profile.isNeedShowHardLoginScreen() ? "QSLoginHardScreenState" : "LogInScreenState");
    } else if (state == "AddAFriendScreenState") {
        makeTransition("PlayAFriendScreenState");
    } else if (state == "GalleryScreenState") {
        if (standing) makeTransition(standing->galleryScreenScenario.getCallingState());
    } else if (state == "QSLoginSoftScreenState") {
        // When a user name or the hard log-in is still required, the press does nothing and the
        // player stays.
        if (!profile.isUserNameRequired() && !profile.isNeedShowHardLoginScreen()) makeTransition("HomeScreenState");
    } else if (state == "QSResultScreenState") {
        app->showBusy();
        // One callback serves success and failure, so a failed send does not hold the player on
        // this screen.
        Callback done = [this, app](void*) {
            app->hideBusy();
            goHomeOrHardLogin(false);
        };
        ModelSteps::run(app->modelSteps.sendQuizLogs, done, done);
    } else if (state == "QSResultWithFriendScreenState") {
        app->showBusy();
        Callback done = [this, app](void*) {
            app->hideBusy();
            makeTransition("HomeScreenState");
        };
        ModelSteps::run(app->modelSteps.sendQuizLogs, done, done);
    } else if (state == "QSWinLoseScreenState") {
        // Stopped first, so the time-out cannot fire while the logs are being sent and the profile
        // is reloading.
        stopTimer("winLoseScreenTimeout");
        // The game's own result send will not run now: the flush takes the quiz.
        newclass::QuizLogCtrl::getInstance()->leavePlay("the back key");
        app->showBusy();
        ModelSteps::run(
            app->modelSteps.sendQuizLogs,
            [this, app](void*) {
                // The profile is reloaded before leaving because the choice between home and the
                // hard log-in depends on it. If the logs could not be sent, the reload is skipped
                // and the choice uses the profile already held.
                models()->playerProfile.load(
                    [this, app](void*) {
                        app->hideBusy();
                        goHomeOrHardLogin(false);
                    },
                    {});
            },
            [this, app](void*) {
                app->hideBusy();
                goHomeOrHardLogin(false);
            });
    } else if (state == "QSQuestionScreenState") {
        // The quiz is halted before its play is marked as left and the logs go out, so no quiz
        // timer fires during the send.
        stopQuizGame();
        newclass::QuizLogCtrl::getInstance()->leavePlay("the back key");
        app->showBusy();
        ModelSteps::run(
            app->modelSteps.sendQuizLogs,
            [this, app](void*) {
                // No failure callbacks: a failed reload leaves the network handling in charge.
                Callback loaded = AsyncTools::createWaitCallback(
                    [this, app](void*) {
                        // Repeated because the send and the three loads take time; anything
                        // started for the quiz meanwhile is stopped before the screen changes. The
                        // count of 3 below must match the loads that share this callback: profile,
                        // games and tips.
                        stopQuizGame();
                        app->hideBusy();
                        goHomeOrHardLogin(true);
                    },
                    3);
                models()->playerProfile.load(loaded, {});
                models()->games.load(loaded, {});
                ModelSteps::run(app->modelSteps.loadTips, loaded, {});
            },
            [this, app](void*) {
                app->hideBusy();
                goHomeOrHardLogin(true);
            });
    }
}

void KeyboardScenario::stopQuizGame() {
    scenarios()->stopAllActions();
    removeAllRunOnMainThread();
    sendEvent("question.hourglass.stop");
    // NetworkScenario ignores failures from the moment the question screen begins to open. A quiz
    // aborted here must lift that itself, or later failures would show no reconnect window.
    sendEvent("network.unblock.reconnect.window");
    sendEvent("sound.stop_play_ticking");
    if (AppScreenViewCtrls* ctrls = viewCtrls()) ctrls->qsQuestionScreenCtrl.setLeftPowerUpsHidden();
    for (const char* key : {"Timeout", "TimeoutHalf", "TimeoutAlmost", "TimeoutTickingSound", "answerTimer",
                            "powerUpTimer", "TimeoutResult", "questionScoreTimer"})
        stopTimer(key);
}

}  // namespace zv
