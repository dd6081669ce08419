/*
 * Turns presses on the e-mail sign-up screen into callbacks. init finds the view and wires its
 * button and Back item; a press on the button then reads the boxes, checks them in a fixed order
 * and picks one listener. Without a fitting view, the getters return empty strings and the setters
 * do nothing.
 */
#include "accountscreens/SignUpScreenCtrl.h"

#include "accountscreens/SignUpScreenView.h"
#include "ui/buttons/CommonButtonWithLogo.h"
#include "ui/input/ZVEditBox.h"

#include "engine/menu/MenuItemLabel.h"

namespace zv {

namespace {

std::string textOf(const ZVEditBox* box) { return box ? box->getText() : std::string(); }

}  // namespace

void SignUpScreenCtrl::init(ScreenView* screenView) {
    // A view of another class gives null here, which the methods below check for.
    view = dynamic_cast<SignUpScreenView*>(screenView);
    if (view) {
        // The handlers capture this, so they may fire only while the controller exists.
        if (auto* button = view->getSignUpButton()) button->setClickListener([this](engine::Ref*) { signUpPressed(); });
        if (auto* item = view->getBackItem()) item->setCallback([this](engine::Ref*) { backPressed(); });
    }
    ScreenCtrl::init(screenView);
}

void SignUpScreenCtrl::setEnabled(bool enabled) {
    if (!view) return;
    if (auto* button = view->getSignUpButton()) button->setEnabled(enabled);
    for (ZVEditBox* box : {view->getEmailBox(), view->getPasswordBox(), view->getConfirmPasswordBox()})
        if (box) box->setEnabled(enabled);
}

std::string SignUpScreenCtrl::getEmail() const { return textOf(view ? view->getEmailBox() : nullptr); }
std::string SignUpScreenCtrl::getPassword() const { return textOf(view ? view->getPasswordBox() : nullptr); }
std::string SignUpScreenCtrl::getPassword2() const {
    return textOf(view ? view->getConfirmPasswordBox() : nullptr);
}

void SignUpScreenCtrl::setEmail(const std::string& text) {
    if (ZVEditBox* box = view ? view->getEmailBox() : nullptr) box->setText(text);
}

void SignUpScreenCtrl::setPassword(const std::string& text) {
    if (ZVEditBox* box = view ? view->getPasswordBox() : nullptr) box->setText(text);
}

void SignUpScreenCtrl::call(const Callback& listener) {
    if (listener) listener(nullptr);
}

// The first failed check decides, so the confirmation is compared only once the password is long
// enough. Length counts bytes, not characters: "abcd" has 4 and fails the minimum of 5, while two
// characters of three bytes each make 6 and pass.
void SignUpScreenCtrl::signUpPressed() {
    const std::string email = getEmail();
    const std::string password = getPassword();
    if (email.find('@') == std::string::npos) {
        call(incorrectEmailListener);
    } else if (password.size() < kMinPasswordBytes) {
        call(incorrectPasswordListener);
    } else if (getPassword2() != password) {
        call(passwordMismatchListener);
    } else {
        call(signUpEmailListener);
    }
}

void SignUpScreenCtrl::backPressed() { call(backListener); }

}  // namespace zv
