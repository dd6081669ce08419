#pragma once

#include "screens/framework/ScreenView.h"

namespace engine {
class Label;
class Menu;
class MenuItemLabel;
}  // namespace engine

namespace zv {

class CommonButton;
class CommonButtonWithLogo;
class ZVEditBox;

// Log-in by e-mail or Facebook. Addressed as "LogInScreenState". Widgets,
// in registration order: Facebook button, Log in, Sign up, e-mail box,
// password box, Forgot Password menu, "or".
class LogInScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;

    CommonButtonWithLogo* getFacebookButton() const { return facebookButton; }
    CommonButton* getLogInButton() const { return logInButton; }
    CommonButton* getSignUpButton() const { return signUpButton; }
    engine::MenuItemLabel* getForgotPasswordItem() const { return forgotPasswordItem; }
    engine::Menu* getForgotPasswordMenu() const { return forgotPasswordMenu; }
    ZVEditBox* getEmailBox() const { return emailBox; }
    ZVEditBox* getPasswordBox() const { return passwordBox; }
    engine::Label* getOrLabel() const { return orLabel; }

private:
    CommonButtonWithLogo* facebookButton = nullptr;
    CommonButton* logInButton = nullptr;
    CommonButton* signUpButton = nullptr;
    engine::MenuItemLabel* forgotPasswordItem = nullptr;
    engine::Menu* forgotPasswordMenu = nullptr;
    ZVEditBox* emailBox = nullptr;
    ZVEditBox* passwordBox = nullptr;
    engine::Label* orLabel = nullptr;
};

}  // namespace zv
