/*
 * Connects the log-in screen's listeners and a set of events to session calls and screen changes.
 * A successful e-mail log-in raises "email.login.complete"; its handler reloads four models, waits
 * for all of them and then goes home. The way to sign-up also runs through an event: the box texts
 * are saved before the transition and written into the other form when it ends. The busy overlay
 * goes up before a server call and comes down with the outcome, except where a later step takes it
 * over.
 */
#include "accountscreens/LogInScreenScenario.h"

#include "accountscreens/LogInScreenCtrl.h"
#include "account/session/Session.h"
#include "game/models/ModelsCtrl.h"
#include "core/events/EventBus.h"
#include "core/flow/AsyncTools.h"
#include "core/log/ZVLog.h"
#include "game/cache/CachedQuizzesCtrl.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "screens/root/ScreenSet.h"
#include "screens/overlays/BusyScreenCtrl.h"
#include "accountscreens/SignUpScreenCtrl.h"
#include "core/services/DialogsCtrl.h"

#include <string>

namespace zv {

namespace {

constexpr const char* kHome = "HomeScreenState";
constexpr const char* kGoToSignUp = "loginscreen.gotto.signeupscreen";
constexpr const char* kLoginComplete = "email.login.complete";

}  // namespace

// self_ has to exist before the body runs, because installListeners() hands out callbacks that
// take a weak pointer from it.
LogInScreenScenario::LogInScreenScenario() : self_(std::make_shared<LogInScreenScenario*>(this)) {
    installListeners();
    // Built before the root screen: the listeners go on at the first arrival.
    // Each entry also frees Forgot Password from a recovery whose answer
    // never came.
    detectTransitionToBegun(kState, [this](void*) {
        if (!listenersInstalled) installListeners();
        recoveringPassword = false;
    });
    on(kGoToSignUp, [this](const Event&) { goToSignUp(); });
    detectTransitionEnd(kState, kSignUpState, [this](void*) { handOverToSignUp(); });
    on(kLoginComplete, [this](const Event&) { loggedIn(); });
    on("auth.requestLogin", [this](const Event&) { showLogInPrompt(kRequestLoginMessage, false); });
    on("auth.requestLogin.onCancelGoHome", [this](const Event& event) {
        // The message is copied out first, because the lambda may run after the event is gone.
        const std::string message = event.getData()["message"].getString();
        runOnMainThread([this, message] { showLogInPrompt(message, true); });
    });
    // A recovery lost in transport reports no outcome.
    on("Network.fail", [this](const Event&) { recoveringPassword = false; });
}

// self_ holds a pointer to the scenario without owning it, so a stored callback does not prolong
// the scenario's life. Once self_ is destroyed, lock() gives null and the call does nothing.
Callback LogInScreenScenario::whileAlive(void (LogInScreenScenario::*fn)()) {
    return [alive = std::weak_ptr<LogInScreenScenario*>(self_), fn](void*) {
        if (auto owner = alive.lock()) ((*owner)->*fn)();
    };
}

// Null while there is no screen set, so callers test the result each time instead of keeping it.
LogInScreenCtrl* LogInScreenScenario::ctrl() {
    ScreenSet* ctrls = screenSet();
    return ctrls ? &ctrls->get<LogInScreenCtrl>() : nullptr;
}

BusyScreenCtrl* LogInScreenScenario::busy() {
    ScreenSet* ctrls = screenSet();
    return ctrls ? &ctrls->get<BusyScreenCtrl>() : nullptr;
}

void LogInScreenScenario::installListeners() {
    LogInScreenCtrl* screen = ctrl();
    // The flag stays false here, which makes the next arrival at the log-in screen try again.
    if (!screen) return;
    listenersInstalled = true;
    screen->setLogInFacebookListener([this](void*) { sendEvent("facebook.login"); });
    screen->setIncorrectEmailListener(
        [](void*) { DialogsCtrl().showMessageBox(kBadEmailMessage, kTryAgainTitle); });
    screen->setIncorrectPasswordListener(
        [](void*) { DialogsCtrl().showMessageBox(kBadPasswordMessage, kTryAgainTitle); });
    // Raises the same event as the "Sign Up" answer of the wrong-email pop-up, so both ways save
    // the box texts in goToSignUp().
    screen->setSignUpEmailListener([this](void*) { sendEvent(kGoToSignUp); });
    screen->setLogInEmailListener(whileAlive(&LogInScreenScenario::logInByEmail));
    screen->setForgotPasswordListener(whileAlive(&LogInScreenScenario::recoverPassword));
}

// The session answers with one of five outcomes: logged in, e-mail not verified, wrong e-mail,
// wrong password, or another failure. The first two leave the overlay up: loggedIn() leads to
// reloaded(), which hides it, and the verification pop-up leads to the same path when closed on an
// account screen.
void LogInScreenScenario::logInByEmail() {
    LogInScreenCtrl* screen = ctrl();
    ModelsCtrl* data = models();
    if (!screen || !data) return;
    if (BusyScreenCtrl* overlay = busy()) overlay->show();
    // Builds the callback for the two refusals, which differ only in the pop-up. The overlay is
    // hidden first so that the player can use the boxes again afterwards.
    const auto hideThen = [this](void (LogInScreenCtrl::*popUp)()) -> Callback {
        return [alive = std::weak_ptr<LogInScreenScenario*>(self_), popUp](void*) {
            auto owner = alive.lock();
            if (!owner) return;
            if (BusyScreenCtrl* overlay = (*owner)->busy()) overlay->hide();
            if (LogInScreenCtrl* shown = (*owner)->ctrl()) (shown->*popUp)();
        };
    };
    data->session.login(
        screen->getEmail(), screen->getPassword(), [this](void*) { sendEvent(kLoginComplete); },
        [this](void*) {
            // The busy overlay stays: closing the pop-up lets the player in.
            if (LogInScreenCtrl* shown = ctrl()) shown->showNeedVerifyEmailPopUp();
        },
        hideThen(&LogInScreenCtrl::showWrongEmailPopUp), hideThen(&LogInScreenCtrl::showWrongPasswordPopUp),
        [this](void*) {
            if (BusyScreenCtrl* overlay = busy()) overlay->hide();
            ZV_LOG("login somehow failed");
        });
}

void LogInScreenScenario::goToSignUp() {
    if (LogInScreenCtrl* screen = ctrl()) {
        // Saved before the transition starts, because the sign-up form is filled only when it
        // ends.
        savedEmail = screen->getEmail();
        savedPassword = screen->getPassword();
    }
    makeTransition(kSignUpState);
}

void LogInScreenScenario::handOverToSignUp() {
    if (ScreenSet* ctrls = screenSet()) {
        ctrls->get<SignUpScreenCtrl>().setEmail(savedEmail);
        ctrls->get<SignUpScreenCtrl>().setPassword(savedPassword);
    }
    // Handed over once: a later arrival must not bring an old password back.
    savedPassword.clear();
}

// The password is dropped even when no models are available, since a logged-in player has no more
// use for it.
void LogInScreenScenario::loggedIn() {
    savedPassword.clear();
    ModelsCtrl* data = models();
    if (!data) return;
    // No failure callbacks: a failed load reaches the network-failure
    // handling and the join never completes.
    const Callback join = AsyncTools::createWaitCallback(whileAlive(&LogInScreenScenario::reloaded), 4);
    // The count of 4 given to the join must match the loads that receive it: after three answers
    // nothing happens, and the fourth runs reloaded(). A fifth load without a higher count would
    // let reloaded() run before everything has arrived.
    data->playerProfile.load(join, Callback());
    data->friends.loadFriends(join);
    data->games.load(join, Callback());
    data->tips.load(join, Callback());
}

void LogInScreenScenario::reloaded() {
    // Sent after the four loads, so handlers that read the models find the new player's data.
    sendEvent("profile.changed");
    CachedQuizzesCtrl::getInstance()->removeAll();
    if (BusyScreenCtrl* overlay = busy()) overlay->hide();
    makeTransition(kHome);
    ModelsCtrl* data = models();
    if (data && data->playerProfile.isLevelUpActive())
        if (AppScreen* root = AppScreenCtrl::getInstance()->get()) root->fadeDarkBackground();
    Session::sendReferrerOnServer();
}

void LogInScreenScenario::recoverPassword() {
    LogInScreenCtrl* screen = ctrl();
    ModelsCtrl* data = models();
    // A second press while a recovery is pending is ignored. The other checks stand before the
    // flag is set, so an early return cannot leave it stuck at true.
    if (recoveringPassword || !screen || !data) return;
    recoveringPassword = true;
    if (BusyScreenCtrl* overlay = busy()) overlay->show();
    // The two callbacks are written out because whileAlive() takes methods without arguments, and
    // recoveryEnded() needs to know the outcome.
    data->session.recoverPassword(
        screen->getEmail(),
        [alive = std::weak_ptr<LogInScreenScenario*>(self_)](void*) {
            if (auto owner = alive.lock()) (*owner)->recoveryEnded(true);
        },
        [alive = std::weak_ptr<LogInScreenScenario*>(self_)](void*) {
            if (auto owner = alive.lock()) (*owner)->recoveryEnded(false);
        });
}

void LogInScreenScenario::recoveryEnded(bool succeeded) {
    if (succeeded) {
        DialogsCtrl().showMessageBox(kRecoveredMessage, "Ok");
    } else {
        ZV_LOG("recoverPassword failed");
    }
    // Cleared on both outcomes and before the failure pop-up, so a player who picks "Retry" can
    // press Forgot Password again at once.
    recoveringPassword = false;
    if (BusyScreenCtrl* overlay = busy()) overlay->hide();
    if (succeeded) return;
    DialogsCtrl().showMessageBoxWithCallback(
        "", kRecoveryFailedMessage, "Register with Email", "Retry", "Login with FaceBook", 0,
        [](int, NativeAlert::ButtonType button) {
            // "Retry" answers as Positive and has no branch: the pop-up closes and the log-in
            // screen is still there. The other two answers publish on the bus and need no pointer
            // to this scenario.
            if (button == NativeAlert::Negative) EventBus::instance()->publish(kGoToSignUp);
            if (button == NativeAlert::Neutral) EventBus::instance()->publish("facebook.login");
        });
}

void LogInScreenScenario::showLogInPrompt(const std::string& message, bool cancelGoesHome) {
    DialogsCtrl().showMessageBoxWithCallback(
        "", message, "Cancel", "Login / Sign Up", "", 0,
        [alive = std::weak_ptr<LogInScreenScenario*>(self_), cancelGoesHome](int, NativeAlert::ButtonType button) {
            auto owner = alive.lock();
            if (!owner) return;
            if (button == NativeAlert::Positive) (*owner)->makeTransition(kState);
            // With cancelGoesHome false, Cancel just closes the prompt and the player stays on the
            // current screen.
            if (button == NativeAlert::Negative && cancelGoesHome) (*owner)->makeTransition(kHome);
        });
}

}  // namespace zv
