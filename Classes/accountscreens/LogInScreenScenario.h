#pragma once

#include "core/flow/Scenario.h"

#include <string>

namespace zv {

class BusyScreenCtrl;
class LogInScreenCtrl;

// The log-in screen's flow: e-mail and Facebook log-in, the move to the
// sign-up screen, password recovery and the log-in prompts other screens
// raise. Built once; its subscriptions last the run.
class LogInScreenScenario : public Scenario {
public:
    LogInScreenScenario();

    bool isRecoveringPassword() const { return recoveringPassword; }
    // Test hooks: what the next move to the sign-up screen hands over.
    const std::string& getSavedEmail() const { return savedEmail; }
    bool hasSavedPassword() const { return !savedPassword.empty(); }

    static constexpr const char* kState = "LogInScreenState";
    static constexpr const char* kSignUpState = "SignUpScreenState";
    static constexpr const char* kTryAgainTitle = "Please try again";
    static constexpr const char* kBadEmailMessage = "The email address needs to be legitimate.";
    static constexpr const char* kBadPasswordMessage = "The password needs to be 5 characters or more.";
    static constexpr const char* kRecoveredMessage = "We have sent your password to you via email.";
    static constexpr const char* kRequestLoginMessage = "Please sign up or login to play with friends.";
    static constexpr const char* kRecoveryFailedMessage =
        "We don't have an email address from you. Things to try:\n"
        "- If you signed up for Zevolant via Facebook, you can login with your FB account.\n"
        "- You may have incorrectly entered your email address, so you can try again.\n"
        "- If you have never registered for Zevolant, you can sign up.\n";

private:
    void installListeners();
    void logInByEmail();
    void goToSignUp();
    void handOverToSignUp();
    void loggedIn();
    void reloaded();
    void recoverPassword();
    void recoveryEnded(bool succeeded);
    void showLogInPrompt(const std::string& message, bool cancelGoesHome);

    LogInScreenCtrl* ctrl();
    BusyScreenCtrl* busy();
    // Runs `fn` only while this scenario exists.
    Callback whileAlive(void (LogInScreenScenario::*fn)());

    std::string savedEmail;
    std::string savedPassword;
    bool recoveringPassword = false;
    bool listenersInstalled = false;
    std::shared_ptr<LogInScreenScenario*> self_;
};

}  // namespace zv
