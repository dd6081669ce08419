#pragma once

#include "core/flow/Callback.h"
#include "screens/framework/ScreenCtrl.h"

#include <string>

namespace zv {

class LogInScreenView;

// The controller of LogInScreenView: the local checks of the three
// actions, the boxes' texts and the screen's native pop-ups. Every listener
// is called with null and is skipped while unset. Box texts are never
// logged.
class LogInScreenCtrl : public ScreenCtrl {
public:
    void init(ScreenView* view) override;
    // The Facebook button, Log in and Forgot Password; Sign up and the
    // boxes keep their state.
    void setEnabled(bool enabled) override;

    // Runs on the Facebook button and on the failure pop-up's "Connect with
    // Facebook", with null; empty until set.
    void setLogInFacebookListener(const Callback& listener) { logInFacebookListener = listener; }
    void setLogInEmailListener(const Callback& listener) { logInEmailListener = listener; }
    void setSignUpEmailListener(const Callback& listener) { signUpEmailListener = listener; }
    void setForgotPasswordListener(const Callback& listener) { forgotPasswordListener = listener; }
    void setIncorrectEmailListener(const Callback& listener) { incorrectEmailListener = listener; }
    void setIncorrectPasswordListener(const Callback& listener) { incorrectPasswordListener = listener; }

    std::string getEmail() const;
    std::string getPassword() const;
    void setEmail(const std::string& text);
    void setPassword(const std::string& text);
    void clear();
    void clearPassword();

    // The checks the widgets run; public so the flows' tests can reach them.
    void logInPressed();
    void signUpPressed();
    void forgotPasswordPressed();

    // The native pop-up of a failed Facebook log-in (tag 404): "Cancel"
    // hides the busy overlay, "Connect with Facebook" tries again.
    void showFBFailPopUp();
    // "Retry" does nothing more, "Sign Up" opens the sign-up screen.
    void showWrongEmailPopUp();
    // "OK" empties the password box, "Forgot Password" asks for a recovery.
    void showWrongPasswordPopUp();
    // Closed by any button: the player is let in while the log-in or the
    // sign-up screen is still shown.
    void showNeedVerifyEmailPopUp();

    static constexpr const char* kFBFailTitle = "Facebook Login Unsuccessful";
    static constexpr const char* kFBFailMessage =
        "We're sorry - we don't seem to have a record this Facebook account. Please connect with Facebook:";
    static constexpr const char* kWrongEmailMessage =
        "We're sorry - we don't have a record of the email address you entered. Please enter a different email or "
        "sign up for a new account.";
    static constexpr const char* kWrongPasswordTitle = "Incorrect Password";
    static constexpr const char* kWrongPasswordMessage =
        "The password you entered does not match the email address in our records. Please try again or recover "
        "your password.";
    static constexpr const char* kNeedVerifyTitle = "Please Confirm Email";
    static constexpr const char* kNeedVerifyMessage =
        "Please click the link in the confirmation email we sent you to continue. ";
    // Fewer bytes than this are refused before reaching the server.
    static constexpr size_t kMinPasswordBytes = 5;

private:
    // The e-mail check, then, when `checkPassword`, the password's length.
    bool inputAccepted(bool checkPassword) const;
    static void call(const Callback& listener);

    LogInScreenView* view = nullptr;
    Callback logInFacebookListener;
    Callback logInEmailListener;
    Callback signUpEmailListener;
    Callback forgotPasswordListener;
    Callback incorrectEmailListener;
    Callback incorrectPasswordListener;
};

}  // namespace zv
