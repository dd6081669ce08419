#pragma once

#include "screens/framework/ScreenView.h"

namespace engine {
class Label;
class Menu;
class MenuItemLabel;
}  // namespace engine

namespace zv {

class CommonButtonWithLogo;
class ZVEditBox;

// The first sign-up step: an e-mail address and a password twice.
// Addressed as "SignUpScreenState". Widgets, in registration order: e-mail
// box, password box, "Confirm your password", confirmation box, sign-up
// button, Back menu.
class SignUpScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;

    CommonButtonWithLogo* getSignUpButton() const { return signUpButton; }
    ZVEditBox* getEmailBox() const { return emailBox; }
    ZVEditBox* getPasswordBox() const { return passwordBox; }
    ZVEditBox* getConfirmPasswordBox() const { return confirmPasswordBox; }
    engine::Label* getConfirmLabel() const { return confirmLabel; }
    engine::MenuItemLabel* getBackItem() const { return backItem; }

private:
    CommonButtonWithLogo* signUpButton = nullptr;
    ZVEditBox* emailBox = nullptr;
    ZVEditBox* passwordBox = nullptr;
    ZVEditBox* confirmPasswordBox = nullptr;
    engine::Label* confirmLabel = nullptr;
    engine::MenuItemLabel* backItem = nullptr;
    engine::Menu* backMenu = nullptr;
};

}  // namespace zv
