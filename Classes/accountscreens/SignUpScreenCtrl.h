#pragma once

#include "core/flow/Callback.h"
#include "screens/framework/ScreenCtrl.h"

#include <string>

namespace zv {

class SignUpScreenView;

// The controller of SignUpScreenView: the local checks of the sign-up
// button and the boxes' texts, never logged. Every listener is called with
// null and is skipped while unset.
class SignUpScreenCtrl : public ScreenCtrl {
public:
    void init(ScreenView* view) override;
    // The sign-up button and the three boxes; Back keeps its state.
    void setEnabled(bool enabled) override;

    void setSignUpEmailListener(const Callback& listener) { signUpEmailListener = listener; }
    void setIncorrectEmailListener(const Callback& listener) { incorrectEmailListener = listener; }
    void setIncorrectPasswordListener(const Callback& listener) { incorrectPasswordListener = listener; }
    void setPasswordMismatchListener(const Callback& listener) { passwordMismatchListener = listener; }
    void setBackListener(const Callback& listener) { backListener = listener; }

    std::string getEmail() const;
    std::string getPassword() const;
    std::string getPassword2() const;
    // The e-mail box and the first password box; the confirmation is never
    // filled in.
    void setEmail(const std::string& text);
    void setPassword(const std::string& text);

    // The sign-up button's checks: only an "@" is asked of the address here.
    void signUpPressed();
    void backPressed();

    static constexpr size_t kMinPasswordBytes = 5;

private:
    static void call(const Callback& listener);

    SignUpScreenView* view = nullptr;
    Callback signUpEmailListener;
    Callback incorrectEmailListener;
    Callback incorrectPasswordListener;
    Callback passwordMismatchListener;
    Callback backListener;
};

}  // namespace zv
