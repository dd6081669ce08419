/*
 * Builds the e-mail sign-up form as one column, centred across the screen, with a widget on each
 * of the first six layout rows. initWidgets creates them all, then places and registers them in
 * array order. If a row or a widget is missing, it returns before registering anything.
 */
#include "accountscreens/SignUpScreenView.h"

#include "accountscreens/widgets/AccountWidgets.h"
#include "core/config/Config.h"
#include "ui/UIHelper.h"
#include "ui/buttons/CommonButtonWithLogo.h"
#include "ui/input/ZVEditBox.h"

#include "engine/app/Director.h"
#include "engine/menu/Menu.h"
#include "engine/text/Label.h"

namespace zv {

std::string SignUpScreenView::getId() const { return "SignUpScreen"; }

void SignUpScreenView::initWidgets() {
    const float W = engine::Director::getInstance()->getVisibleSize().width;
    const UIHelper* metrics = UIHelper::getInstance();
    const std::vector<float>& rows = metrics->layoutLines;
    if (rows.size() < 6) return;

    signUpButton = CommonButtonWithLogo::create(0.9f * W, "Sign up with email", metrics->scaleX,
                                                1.3f * metrics->labelScale, "empty.png");
    const engine::Size boxSize(0.9f * W, 0.9f * metrics->buttonHeight);
    emailBox = AccountWidgets::makeEmailBox(boxSize);
    passwordBox = AccountWidgets::makePasswordBox(boxSize);
    confirmPasswordBox = AccountWidgets::makePasswordBox(boxSize);
    confirmLabel = AccountWidgets::makeLabel(Config::getInstance()->fonts.panelFont, "Confirm your password");
    // The menu is the node that gets placed; backItem, filled in through the last argument, is
    // what the controller hangs its handler on.
    backMenu = AccountWidgets::makeLinkMenu("Back", 0.5f * metrics->labelScale, &backItem);
    if (!signUpButton || !emailBox || !passwordBox || !confirmPasswordBox || !confirmLabel || !backMenu) return;
    // Has to come before the loop, which registers the scale each widget has at that moment.
    confirmLabel->setScale(metrics->labelScale);

    // The index is also the row: confirmLabel takes rows[2], its box rows[3] and Back rows[5].
    // Changing the order moves widgets on screen and changes the order of registration.
    engine::Node* const placed[] = {emailBox, passwordBox, confirmLabel, confirmPasswordBox, signUpButton, backMenu};
    ScreenViewTool& widgets = getScreenWidgets();
    for (size_t row = 0; row < 6; ++row) {
        const engine::Vec2 position(0.5f * W, rows[row]);
        placed[row]->setPosition(position);
        widgets.addNode(placed[row]);
        widgets.addPosition(position);
        widgets.addScale(placed[row]->getScale());
    }
}

}  // namespace zv
