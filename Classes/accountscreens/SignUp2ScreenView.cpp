/*
 * Builds the user-name step of sign-up and reports typing in its box. initWidgets makes the
 * widgets, sizes them from the visible size and UIHelper's metrics, and registers each with its
 * position and scale in the ScreenViewTool. The view is also the box's delegate, so a text change
 * ends in the callback given to setTextEditListener. With too few layout rows or a widget that
 * can't be made, nothing is registered.
 */
#include "accountscreens/SignUp2ScreenView.h"

#include "accountscreens/widgets/AccountWidgets.h"
#include "core/config/Config.h"
#include "ui/UIHelper.h"
#include "ui/AvatarFrame.h"
#include "ui/buttons/CommonButtonWithLogo.h"
#include "ui/input/ZVEditBox.h"

#include "engine/app/Director.h"
#include "engine/menu/Menu.h"
#include "engine/text/Label.h"

namespace zv {

std::string SignUp2ScreenView::getId() const { return "SignUp2Screen"; }

// The listener gets null, not the new text, so it has to read the box itself.
void SignUp2ScreenView::editBoxTextChanged(engine::ui::EditBox* box, const std::string& text) {
    (void)box;
    (void)text;
    if (textEditListener) textEditListener(nullptr);
}

void SignUp2ScreenView::initWidgets() {
    // Cleared before the row check, so that an early return leaves the getters at null instead of
    // at widgets from an earlier build.
    avatarFrame = nullptr;
    submitButton = nullptr;
    userNameBox = nullptr;
    changePictureItem = nullptr;
    errorLabel = nullptr;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float W = visible.width;
    const UIHelper* metrics = UIHelper::getInstance();
    const std::vector<float>& rows = metrics->layoutLines;
    // Rows up to rows[5] are read below, so six entries are the least that keep the indexing in
    // range.
    if (rows.size() < 6) return;
    const engine::Vec2 center(0.5f * W, 0.5f * visible.height);
    const float labelScale = 0.5f * metrics->labelScale;

    submitButton = CommonButtonWithLogo::create(0.9f * W, "Submit", metrics->scaleX, 1.3f * metrics->labelScale,
                                                "empty.png");
    userNameBox = AccountWidgets::makeBox(engine::Size(0.9f * W, 0.9f * metrics->buttonHeight), "Enter a Username");
    avatarFrame = AvatarFrame::create();
    engine::Menu* menu = AccountWidgets::makeLinkMenu("Change Picture", labelScale, &changePictureItem);
    errorLabel = AccountWidgets::makeLabel(Config::getInstance()->fonts.largeTextFont, " ");
    if (!submitButton || !userNameBox || !avatarFrame || !menu || !errorLabel) return;

    userNameBox->setMaxLength(kMaxUserNameLength);
    userNameBox->setInputMode(engine::ui::EditBox::InputMode::SINGLE_LINE);
    userNameBox->setInputFlag(engine::ui::EditBox::InputFlag::SENSITIVE);
    userNameBox->setDelegate(this);
    const engine::Vec2 frameScale = Config::getInstance()->backgroundScale;
    avatarFrame->setScale(1.2f * frameScale.x, 1.2f * frameScale.y);
    avatarFrame->setLevel("1");
    menu->setAnchorPoint(engine::Vec2(0, 0.5f));
    menu->setContentSize(engine::Size(W, 0));
    errorLabel->setAlignment(engine::TextHAlignment::CENTER);
    // The width is in the label's own units, so dividing by labelScale cancels the scaling on the
    // next line: at 0.5 the width is 1.8 W before scaling and 0.9 W on screen.
    errorLabel->setWidth(0.9f * W / labelScale);
    errorLabel->setScale(labelScale);

    // The menu goes halfway between the last row and the centre: with rows[5] at 100 and center.y
    // at 500 it sits at 300.
    const struct {
        engine::Node* node;
        engine::Vec2 position;
    } placed[] = {
        {userNameBox, {center.x, rows[0]}},
        {errorLabel, {center.x, rows[1]}},
        {avatarFrame, center},
        {menu, {center.x, rows[5] + (center.y - rows[5]) / 2}},
        {submitButton, {center.x, rows[5]}},
    };
    ScreenViewTool& widgets = getScreenWidgets();
    for (const auto& p : placed) {
        p.node->setPosition(p.position);
        widgets.addNode(p.node);
        widgets.addPosition(p.position);
        widgets.addScale(p.node->getScale());
    }
}

}  // namespace zv
