/*
 * Runs e-mail sign-up from the button press to the next screen. checkAddress asks the session
 * about the address; one answer leads to registerAccount and the user-name step, the other to a
 * pop-up that offers a log-in with the same data. savedEmail and savedPassword carry the typed
 * texts into that log-in and to the log-in screen, and the password is dropped once it has served.
 * The busy screen raised in checkAddress stays up into the follow-up request, so the later
 * handlers have to hide it.
 */
#include "accountscreens/SignUpScreenScenario.h"

#include "accountscreens/LogInScreenCtrl.h"
#include "accountscreens/LogInScreenScenario.h"
#include "accountscreens/SignUpScreenCtrl.h"
#include "account/session/Session.h"
#include "game/models/ModelsCtrl.h"
#include "core/events/EventBus.h"
#include "core/log/ZVLog.h"
#include "screens/root/ScreenSet.h"
#include "screens/overlays/BusyScreenCtrl.h"
#include "accountscreens/SignUp2ScreenCtrl.h"
#include "core/services/DialogsCtrl.h"

#include <string>

namespace zv {

namespace {

constexpr const char* kSignUp2 = "SignUp2ScreenState";
constexpr const char* kLogInWithTaken = "signupscreen.login";

void message(const char* text) { DialogsCtrl().showMessageBox(text, LogInScreenScenario::kTryAgainTitle); }

}  // namespace

// self_ has to be set before installListeners runs, since whileAlive makes its weak pointers from
// it.
SignUpScreenScenario::SignUpScreenScenario() : self_(std::make_shared<SignUpScreenScenario*>(this)) {
    installListeners();
    // Built before the root screen: the listeners go on at the first arrival.
    detectTransitionToBegun(kState, [this](void*) {
        if (!listenersInstalled) installListeners();
    });
    detectTransitionEnd(kState, kSignUp2, [this](void*) {
        ScreenSet* ctrls = screenSet();
        ModelsCtrl* data = models();
        if (ctrls && data) ctrls->get<SignUp2ScreenCtrl>().setAvatar(data->playerProfile.getAvatar());
    });
    // Runs at the end of a move from here to the log-in screen, whatever started it, not just
    // after back().
    detectTransitionEnd(kState, LogInScreenScenario::kState, [this](void*) { handOverToLogIn(); });
    on(kLogInWithTaken, [this](const Event&) { logInWithTakenAddress(); });
    // In, by code 1 or after the confirmation pop-up: no password waits any more.
    on("email.login.complete", [this](const Event&) { savedPassword.clear(); });
}

// The callback holds a weak pointer to self_ instead of this. Once the scenario is destroyed,
// lock() gives null and a late call does nothing. The shared object is itself a pointer, hence the
// double dereference.
Callback SignUpScreenScenario::whileAlive(void (SignUpScreenScenario::*fn)()) {
    return [alive = std::weak_ptr<SignUpScreenScenario*>(self_), fn](void*) {
        if (auto owner = alive.lock()) ((*owner)->*fn)();
    };
}

SignUpScreenCtrl* SignUpScreenScenario::ctrl() {
    ScreenSet* ctrls = screenSet();
    return ctrls ? &ctrls->get<SignUpScreenCtrl>() : nullptr;
}

void SignUpScreenScenario::hideBusy() {
    if (ScreenSet* ctrls = screenSet()) ctrls->get<BusyScreenCtrl>().hide();
}

void SignUpScreenScenario::installListeners() {
    SignUpScreenCtrl* screen = ctrl();
    if (!screen) return;
    // Set only after a controller was found, so a call made too early leaves the retry on arrival
    // open.
    listenersInstalled = true;
    screen->setIncorrectEmailListener([](void*) { message(LogInScreenScenario::kBadEmailMessage); });
    screen->setIncorrectPasswordListener([](void*) { message(LogInScreenScenario::kBadPasswordMessage); });
    screen->setPasswordMismatchListener([](void*) { message(kMismatchMessage); });
    screen->setSignUpEmailListener(whileAlive(&SignUpScreenScenario::checkAddress));
    screen->setBackListener(whileAlive(&SignUpScreenScenario::back));
}

void SignUpScreenScenario::checkAddress() {
    SignUpScreenCtrl* screen = ctrl();
    ModelsCtrl* data = models();
    if (!screen || !data) return;
    // Shown before the request goes out, so that even an immediate answer finds it up and can hide
    // it.
    if (ScreenSet* ctrls = screenSet()) ctrls->get<BusyScreenCtrl>().show();
    data->session.checkEmail(screen->getEmail(), whileAlive(&SignUpScreenScenario::registerAccount),
                             [alive = std::weak_ptr<SignUpScreenScenario*>(self_)](void*) {
                                 if (!alive.lock()) return;
                                 ZV_LOG("register by email fail");
                                 DialogsCtrl().showMessageBoxYesNoWithCallback(
                                     kExistingTitle, kExistingMessage, "Retry", "Log In",
                                     [alive](int, NativeAlert::ButtonType button) {
                                         // Tested again because the pop-up can stay open long
                                         // after the answer came, and the scenario may be gone by
                                         // the time a button is pressed.
                                         auto owner = alive.lock();
                                         if (!owner) return;
                                         // Negative leaves the user on this form with the boxes as
                                         // they were. Positive keeps the busy screen up, because
                                         // the log-in request follows at once.
                                         if (button == NativeAlert::Negative) (*owner)->hideBusy();
                                         if (button == NativeAlert::Positive) (*owner)->sendEvent(kLogInWithTaken);
                                     });
                             });
}

// Follows a successful checkEmail and reads the boxes afresh. The callbacks stand for success, a
// refused address and other failures; each first hides the busy screen that checkAddress raised.
void SignUpScreenScenario::registerAccount() {
    SignUpScreenCtrl* screen = ctrl();
    ModelsCtrl* data = models();
    if (!screen || !data) return;
    data->session.registerByEmail(
        screen->getEmail(), screen->getPassword(),
        [this](void*) {
            hideBusy();
            // An earlier Back or log-in attempt may have left a password here; after registration
            // it must not reach the log-in screen.
            savedPassword.clear();
            DialogsCtrl().showMessageBox(kConfirmationMessage, kConfirmationTitle);
            sendEvent("registration.confirmation.email.sent");
            makeTransition(kSignUp2);
        },
        [this](void*) {
            hideBusy();
            ZV_LOG("invalid email");
            message(LogInScreenScenario::kBadEmailMessage);
        },
        [this](void*) {
            hideBusy();
            ZV_LOG("register fail");
            DialogsCtrl().showMessageBox("Registration failed.", "Registration");
        });
}

// Takes the boxes as they are, even empty. Without a controller the former values stay.
void SignUpScreenScenario::save() {
    if (SignUpScreenCtrl* screen = ctrl()) {
        savedEmail = screen->getEmail();
        savedPassword = screen->getPassword();
    }
}

// Saving comes first because the request takes its address and password from the saved fields.
// After a failure they remain, so moving on to the log-in screen still brings them along.
void SignUpScreenScenario::logInWithTakenAddress() {
    save();
    ModelsCtrl* data = models();
    if (!data) return;
    const auto hide = [this](void*) { hideBusy(); };
    data->session.login(
        savedEmail, savedPassword,
        [this](void*) { sendEvent("email.login.complete"); },
        [](void*) {
            if (ScreenSet* ctrls = screenSet()) ctrls->get<LogInScreenCtrl>().showNeedVerifyEmailPopUp();
        },
        hide,
        [this](void*) {
            hideBusy();
            DialogsCtrl().showMessageBoxWithCallback(LogInScreenCtrl::kWrongPasswordTitle,
                                                     LogInScreenCtrl::kWrongPasswordMessage, "OK", "", "",
                                                     DialogsCtrl::kShortFormTag, {});
        },
        [this](void*) {
            hideBusy();
            ZV_LOG("login with a registered address failed");
        });
}

// The texts must be saved before the event goes out: it may start the move to the log-in screen,
// whose end reads them.
void SignUpScreenScenario::back() {
    save();
    sendEvent("keyboard.back.press");
}

// Passes on what the last save() stored, which is empty if there was none. The e-mail is kept
// afterwards.
void SignUpScreenScenario::handOverToLogIn() {
    if (ScreenSet* ctrls = screenSet()) {
        ctrls->get<LogInScreenCtrl>().setEmail(savedEmail);
        ctrls->get<LogInScreenCtrl>().setPassword(savedPassword);
    }
    // Handed over once: the device back key later brings no old password.
    savedPassword.clear();
}

}  // namespace zv
