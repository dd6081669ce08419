/*
 * Turns taps on the log-in screen into listener calls. The e-mail actions first check the box
 * texts here, and then one listener runs: the action's own, or the one for the field that failed.
 * The Facebook button skips the checks. The pop-ups answer later through native callbacks, which
 * call a listener, publish an event, empty the password box or hide the busy overlay.
 */
#include "accountscreens/LogInScreenCtrl.h"

#include "accountscreens/LogInScreenView.h"
#include "core/Lib.h"
#include "core/events/EventBus.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "core/flow/ZVScreens.h"
#include "core/services/DialogsCtrl.h"
#include "ui/CommonButton.h"
#include "ui/buttons/CommonButtonWithLogo.h"
#include "ui/input/ZVEditBox.h"

#include "engine/menu/MenuItemLabel.h"
#include "screens/overlays/BusyScreenCtrl.h"

namespace zv {

namespace {

// Looks the overlay up from the root screen instead of through the controller, so a late pop-up
// answer can still use it. Without a root screen it does nothing.
void hideBusy() {
    if (AppScreen* root = AppScreenCtrl::getInstance()->get()) root->getScreenSet().get<BusyScreenCtrl>().hide();
}

}  // namespace

// A screen view of another type casts to null: no widget is wired then, but the base init still
// runs.
void LogInScreenCtrl::init(ScreenView* screenView) {
    view = dynamic_cast<LogInScreenView*>(screenView);
    if (view) {
        // The lambdas read the listener members at the moment of the tap, so a listener set or
        // replaced after init is the one that runs.
        if (auto* button = view->getFacebookButton())
            button->setClickListener([this](engine::Ref*) { call(logInFacebookListener); });
        if (auto* button = view->getLogInButton()) button->setButtonUpListener([this](engine::Ref*) { logInPressed(); });
        if (auto* button = view->getSignUpButton())
            button->setButtonUpListener([this](engine::Ref*) { signUpPressed(); });
        if (auto* item = view->getForgotPasswordItem())
            item->setCallback([this](engine::Ref*) { forgotPasswordPressed(); });
    }
    ScreenCtrl::init(screenView);
}

// Before init there is no view, and the request is dropped, not remembered for later.
void LogInScreenCtrl::setEnabled(bool enabled) {
    if (!view) return;
    if (auto* button = view->getFacebookButton()) button->setEnabled(enabled);
    if (auto* button = view->getLogInButton()) button->setEnabled(enabled);
    if (auto* item = view->getForgotPasswordItem()) item->setEnabled(enabled);
}

std::string LogInScreenCtrl::getEmail() const {
    ZVEditBox* box = view ? view->getEmailBox() : nullptr;
    return box ? box->getText() : std::string();
}

std::string LogInScreenCtrl::getPassword() const {
    ZVEditBox* box = view ? view->getPasswordBox() : nullptr;
    return box ? box->getText() : std::string();
}

void LogInScreenCtrl::setEmail(const std::string& text) {
    if (ZVEditBox* box = view ? view->getEmailBox() : nullptr) box->setText(text);
}

void LogInScreenCtrl::setPassword(const std::string& text) {
    if (ZVEditBox* box = view ? view->getPasswordBox() : nullptr) box->setText(text);
}

void LogInScreenCtrl::clear() {
    setEmail("");
    setPassword("");
}

void LogInScreenCtrl::clearPassword() { setPassword(""); }

// The e-mail is checked first, so when both fields are bad only incorrectEmailListener runs. The
// refusal has already been reported when this returns false; callers just stop.
bool LogInScreenCtrl::inputAccepted(bool checkPassword) const {
    if (!Lib::isEmailValid(getEmail())) {
        call(incorrectEmailListener);
        return false;
    }
    // size() counts bytes, not characters: "abcd" is 4 bytes and is refused, while "abc" plus one
    // accented letter of two UTF-8 bytes makes 5 and passes.
    if (checkPassword && getPassword().size() < kMinPasswordBytes) {
        call(incorrectPasswordListener);
        return false;
    }
    return true;
}

void LogInScreenCtrl::call(const Callback& listener) {
    if (listener) listener(nullptr);
}

void LogInScreenCtrl::logInPressed() {
    if (inputAccepted(true)) call(logInEmailListener);
}

void LogInScreenCtrl::signUpPressed() {
    if (inputAccepted(true)) call(signUpEmailListener);
}

// Recovery needs the address alone, so an empty or short password must not block it.
void LogInScreenCtrl::forgotPasswordPressed() {
    if (inputAccepted(false)) call(forgotPasswordListener);
}

void LogInScreenCtrl::showFBFailPopUp() {
    DialogsCtrl().showMessageBoxYesNoWithCallback(
        kFBFailTitle, kFBFailMessage, "Cancel", "Connect with Facebook",
        // The listener as it is now: the answer may come after this
        // controller's screen is gone.
        [listener = logInFacebookListener](int, NativeAlert::ButtonType button) {
            // Cancel answers as Negative. Any other answer that is not Positive leaves the overlay
            // as it is.
            if (button == NativeAlert::Negative) {
                hideBusy();
                return;
            }
            if (button == NativeAlert::Positive && listener) listener(nullptr);
        });
}

void LogInScreenCtrl::showWrongEmailPopUp() {
    DialogsCtrl().showMessageBoxYesNoWithCallback("", kWrongEmailMessage, "Retry", "Sign Up",
                                                  [](int, NativeAlert::ButtonType button) {
                                                      // LogInScreenScenario handles this event by saving
                                                      // both box texts before it changes screen, so the
                                                      // typed address reaches the sign-up form.
                                                      if (button == NativeAlert::Positive)
                                                          EventBus::instance()->publish(
                                                              "loginscreen.gotto.signeupscreen");
                                                  });
}

void LogInScreenCtrl::showWrongPasswordPopUp() {
    DialogsCtrl().showMessageBoxYesNoWithCallback(kWrongPasswordTitle, kWrongPasswordMessage, "OK",
                                                  "Forgot Password",
                                                  [this](int, NativeAlert::ButtonType button) {
                                                      if (button == NativeAlert::Negative) clearPassword();
                                                      // Goes straight to the listener, without the check
                                                      // in forgotPasswordPressed(); the address passed
                                                      // that same check when Log in was pressed.
                                                      if (button == NativeAlert::Positive)
                                                          call(forgotPasswordListener);
                                                  });
}

void LogInScreenCtrl::showNeedVerifyEmailPopUp() {
    DialogsCtrl().showMessageBoxWithCallback(
        kNeedVerifyTitle, kNeedVerifyMessage, "OK", "", "", DialogsCtrl::kShortFormTag,
        [](int, NativeAlert::ButtonType) {
            // The screen's name is read when the pop-up closes, not when it opens. A player who
            // has moved elsewhere meanwhile is not sent through the log-in completion, which ends
            // on the home screen.
            ZVScreens* screens = ZVScreens::getInstance();
            const std::string shown = screens ? screens->getCurrentScreenStateName() : std::string();
            if (shown == "LogInScreenState" || shown == "SignUpScreenState")
                EventBus::instance()->publish("email.login.complete");
        });
}

}  // namespace zv
