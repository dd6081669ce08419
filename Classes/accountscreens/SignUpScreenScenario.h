#pragma once

#include "core/flow/Scenario.h"

#include <memory>
#include <string>

namespace zv {

class BusyScreenCtrl;
class SignUpScreenCtrl;

// The e-mail sign-up screen's flow: the free-address check, registration,
// log-in with a taken address and Back. Built once; its subscriptions last
// the run.
class SignUpScreenScenario : public Scenario {
public:
    SignUpScreenScenario();

    // Test hook: whether a password waits to be handed to the log-in screen.
    bool hasSavedPassword() const { return !savedPassword.empty(); }

    static constexpr const char* kState = "SignUpScreenState";
    static constexpr const char* kExistingTitle = "Existing email";
    static constexpr const char* kExistingMessage =
        "We already have this email record in our database, want to Log In with this email?";
    static constexpr const char* kConfirmationTitle = "E-mail confirmation";
    static constexpr const char* kConfirmationMessage =
        "We have sent you a confirmation email. Please click on the link in the email message to complete the "
        "sign-up process.";
    static constexpr const char* kMismatchMessage = "The passwords you entered do not match.";

private:
    void installListeners();
    void checkAddress();
    void registerAccount();
    void logInWithTakenAddress();
    void back();
    void handOverToLogIn();
    void save();
    void hideBusy();

    SignUpScreenCtrl* ctrl();
    // Runs `fn` only while this scenario exists.
    Callback whileAlive(void (SignUpScreenScenario::*fn)());

    std::string savedEmail;
    std::string savedPassword;
    bool listenersInstalled = false;
    std::shared_ptr<SignUpScreenScenario*> self_;
};

}  // namespace zv
