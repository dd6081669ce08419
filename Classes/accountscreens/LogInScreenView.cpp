#include "accountscreens/LogInScreenView.h"

#include "core/config/Config.h"
#include "screens/framework/UIHelper.h"
#include "ui/CommonButton.h"
#include "ui/buttons/CommonButtonWithLogo.h"
#include "ui/input/ZVEditBox.h"

#include "engine/app/Director.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItemLabel.h"
#include "engine/text/Label.h"

#include <cmath>
#include <string>

namespace zv {

namespace {

using engine::ui::EditBox;

float ratio(float a, float b) { return b > 0 ? a / b : 1.0f; }

// Log in and Sign up: 0.44 of the width, 0.26 as high as wide, the caption
// not stretched.
CommonButton* makeButton(float width, const std::string& text) {
    CommonButton* button = CommonButton::create();
    if (!button) return nullptr;
    const engine::Size size = button->getContentSize();
    const float sx = ratio(0.44f * width, size.width);
    const float sy = ratio(0.26f * size.width * sx, size.height);
    button->setScaleX(sx);
    button->setScaleY(sy);
    button->setLettersScale(sy / sx, 1);
    button->setText(text);
    return button;
}

ZVEditBox* makeBox(const engine::Size& size, const std::string& placeholder, float fontSize) {
    ZVEditBox* box = ZVEditBox::create(size, "input.png");
    if (!box) return nullptr;
    box->setFontColor(engine::Color3B(255, 255, 255));
    box->setPlaceholderFontColor(engine::Color3B(255, 255, 255));
    box->setFontSize(fontSize);
    box->setPlaceholderFontSize(fontSize);
    box->setPlaceHolder(placeholder);
    return box;
}

engine::Label* makeLabel(const FontConfigTTF& font, const std::string& text) {
    engine::Label* label = engine::Label::create();
    if (!label) return nullptr;
    font.configureLabel(label);
    label->setString(text);
    return label;
}

}  // namespace

std::string LogInScreenView::getId() const { return "LogInScreen"; }

void LogInScreenView::initWidgets() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float W = visible.width;
    const UIHelper* metrics = UIHelper::getInstance();
    const float scale = metrics->scaleX;
    const std::vector<float>& rows = metrics->layoutLines;
    if (rows.size() < 6) return;
    const ConfigFonts& fonts = Config::getInstance()->fonts;

    facebookButton =
        CommonButtonWithLogo::create(0.9f * W, "Log in with Facebook", scale, 1.3f * metrics->labelScale, "fb-logo.png");
    logInButton = makeButton(W, "Log in");
    signUpButton = makeButton(W, "Sign up");
    const engine::Size boxSize(0.9f * W, 0.9f * metrics->buttonHeight);
    const float fontSize = std::floor(0.44f * boxSize.height);
    emailBox = makeBox(boxSize, "E-mail address", fontSize);
    passwordBox = makeBox(boxSize, "Password", fontSize);
    engine::Label* forgotLabel = makeLabel(fonts.largeTextFont, "Forgot Password");
    orLabel = makeLabel(fonts.panelFont, "or");
    if (!facebookButton || !logInButton || !signUpButton || !emailBox || !passwordBox || !forgotLabel || !orLabel)
        return;
    emailBox->setInputMode(EditBox::InputMode::EMAIL_ADDRESS);
    emailBox->setInputFlag(EditBox::InputFlag::SENSITIVE);
    passwordBox->setInputMode(EditBox::InputMode::SINGLE_LINE);
    passwordBox->setInputFlag(EditBox::InputFlag::PASSWORD);
    orLabel->setScale(metrics->labelScale);
    // The item takes the label's size: scaled as a whole, the label stays centred.
    forgotPasswordItem = engine::MenuItemLabel::create(forgotLabel);
    if (forgotPasswordItem) forgotPasswordItem->setScale(0.5f * metrics->labelScale);
    forgotPasswordMenu = forgotPasswordItem ? engine::Menu::createWithItem(forgotPasswordItem) : nullptr;
    if (!forgotPasswordMenu) return;
    forgotPasswordMenu->setPosition(engine::Vec2(0, 0));

    const float bw = logInButton->getContentSize().width * logInButton->getScaleX();
    const float bh = logInButton->getContentSize().height * logInButton->getScaleY();
    ScreenViewTool& widgets = getScreenWidgets();
    const struct {
        engine::Node* node;
        engine::Vec2 position;
        float scale;
    } placed[] = {
        {facebookButton, engine::Vec2(0.5f * W, rows[0]), facebookButton->getScale()},
        {logInButton, engine::Vec2(0.49f * W - bw, rows[4] - bh / 2), logInButton->getScaleY()},
        {signUpButton, engine::Vec2(0.51f * W, rows[4] - bh / 2), signUpButton->getScaleY()},
        {emailBox, engine::Vec2(0.5f * W, rows[2]), emailBox->getScale()},
        {passwordBox, engine::Vec2(0.5f * W, rows[3]), passwordBox->getScale()},
        {forgotPasswordMenu, engine::Vec2(0.5f * W, rows[5]), forgotPasswordMenu->getScale()},
        {orLabel, engine::Vec2(0.5f * W, rows[2] + (rows[0] - rows[2]) / 2), orLabel->getScale()},
    };
    for (const auto& widget : placed) {
        widget.node->setPosition(widget.position);
        widgets.addNode(widget.node);
        widgets.addPosition(widget.position);
        widgets.addScale(widget.scale);
    }
}

}  // namespace zv
