/*
 * Creates the log-in screen's widgets, sizes them from the visible width and the UIHelper metrics,
 * and registers each one's node, position and scale with the screen's widget tool. Everything is
 * created before anything is placed, so a failed creation registers nothing.
 */
#include "accountscreens/LogInScreenView.h"

#include "accountscreens/widgets/AccountWidgets.h"
#include "core/config/Config.h"
#include "ui/UIHelper.h"
#include "ui/CommonButton.h"
#include "ui/buttons/CommonButtonWithLogo.h"
#include "ui/input/ZVEditBox.h"

#include "engine/app/Director.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItemLabel.h"
#include "engine/text/Label.h"

#include <string>

namespace zv {

std::string LogInScreenView::getId() const { return "LogInScreen"; }

void LogInScreenView::initWidgets() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float W = visible.width;
    const UIHelper* metrics = UIHelper::getInstance();
    const float scale = metrics->scaleX;
    const std::vector<float>& rows = metrics->layoutLines;
    // Rows are read up to index 5, so six are needed. With fewer, no widget is created and the
    // controller skips the null getters.
    if (rows.size() < 6) return;
    const ConfigFonts& fonts = Config::getInstance()->fonts;

    facebookButton =
        CommonButtonWithLogo::create(0.9f * W, "Log in with Facebook", scale, 1.3f * metrics->labelScale, "fb-logo.png");
    logInButton = AccountWidgets::makeButton(W, 0.44f, "Log in");
    signUpButton = AccountWidgets::makeButton(W, 0.44f, "Sign up");
    const engine::Size boxSize(0.9f * W, 0.9f * metrics->buttonHeight);
    emailBox = AccountWidgets::makeEmailBox(boxSize);
    passwordBox = AccountWidgets::makePasswordBox(boxSize);
    // Gives back the menu, which is what gets placed, and fills forgotPasswordItem, which the
    // controller wires.
    forgotPasswordMenu =
        AccountWidgets::makeLinkMenu("Forgot Password", 0.5f * metrics->labelScale, &forgotPasswordItem);
    orLabel = AccountWidgets::makeLabel(fonts.panelFont, "or");
    if (!facebookButton || !logInButton || !signUpButton || !emailBox || !passwordBox || !forgotPasswordMenu ||
        !orLabel)
        return;
    orLabel->setScale(metrics->labelScale);

    // The content size is unscaled; multiplying by the scale gives the size on screen.
    const float bw = logInButton->getContentSize().width * logInButton->getScaleX();
    const float bh = logInButton->getContentSize().height * logInButton->getScaleY();
    ScreenViewTool& widgets = getScreenWidgets();
    // With W = 1000 and bw = 440, Log in starts at x = 50 and ends at 490, and Sign up starts at
    // 510, leaving a gap of 20. "or" lies midway between two rows: for 800 and 600 it gets 700.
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
    // Each pass adds one entry of each kind, so the same index means the same widget in all three
    // lists.
    for (const auto& widget : placed) {
        widget.node->setPosition(widget.position);
        widgets.addNode(widget.node);
        widgets.addPosition(widget.position);
        widgets.addScale(widget.scale);
    }
}

}  // namespace zv
