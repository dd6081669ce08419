/*
 * Builds the text box and the button below it, both nine tenths of the visible width. Positions
 * come from the shared layout lines: the box sits on the third and the button near the fourth,
 * lower if the two would overlap. Both widgets are then registered with their positions and
 * scales.
 */
#include "accountscreens/AddAFriendScreenView.h"

#include "ui/UIHelper.h"
#include "ui/CommonButton.h"
#include "ui/input/ZVEditBox.h"

#include "engine/app/Director.h"

#include <algorithm>

namespace zv {

std::string AddAFriendScreenView::getId() const { return "AddAFriendScreen"; }

void AddAFriendScreenView::initWidgets() {
    // Reset first, so an early return below leaves the getters null and not pointing at the
    // widgets of an earlier entry.
    addButton = nullptr;
    emailOrNicknameBox = nullptr;
    const float W = engine::Director::getInstance()->getVisibleSize().width;
    const UIHelper* metrics = UIHelper::getInstance();
    const std::vector<float>& rows = metrics->layoutLines;
    // Line index 3 is the highest one used below.
    if (rows.size() < 4) return;

    CommonButton* button = CommonButton::createWide();
    const engine::Size boxSize(0.9f * W, 0.9f * metrics->buttonHeight);
    ZVEditBox* box = ZVEditBox::create(boxSize, "input.png");
    // The members are set once both widgets exist, so the getters give either both or neither.
    if (!button || !box) return;
    addButton = button;
    emailOrNicknameBox = box;

    const float bw = button->getContentSize().width;
    // Stretches the skin to the box's width: on a 640 wide screen a 720 wide skin gets 576 / 720 =
    // 0.8. A skin without width keeps its own size.
    const float scale = bw > 0 ? 0.9f * W / bw : 1.0f;
    button->setScale(scale);
    // The caption keeps to one line across the wide skin.
    button->setLettersScale(0.6f);
    button->setText("Add with nickname or e-mail");

    // Cut to a whole number: a box 90 high gives 39.6 and so a size of 39.
    const float fontSize = static_cast<float>(static_cast<int>(0.44f * boxSize.height));
    box->setPlaceHolder("E-mail address or Nickname");
    box->setFontColor(engine::Color3B(255, 255, 255));
    box->setPlaceholderFontColor(engine::Color3B(255, 255, 255));
    box->setFontSize(fontSize);
    box->setPlaceholderFontSize(fontSize);
    box->setInputMode(engine::ui::EditBox::InputMode::EMAIL_ADDRESS);
    box->setInputFlag(engine::ui::EditBox::InputFlag::SENSITIVE);
    box->setMaxLength(255);

    const engine::Vec2 boxCentre(W / 2, rows[2]);
    const float scaledW = scale * bw;
    const float scaledH = scale * button->getContentSize().height;
    // The wide skin at this scale is taller than the gap between the two
    // lines: the button then starts a fifth of the box below the box.
    const float below = rows[2] - 0.7f * boxSize.height - scaledH;
    // The position is the button's lower left corner. With lines at 500 and 400, a box 100 high
    // and a button 120 high, centring on the line gives 340 and the limit gives 500 - 70 - 120 =
    // 310. The lower one wins: the button's top is at 430, 20 under the box's edge at 450.
    const engine::Vec2 buttonCorner(W / 2 - scaledW / 2, std::min(rows[3] - scaledH / 2, below));
    box->setPosition(boxCentre);
    button->setPosition(buttonCorner);

    ScreenViewTool& widgets = getScreenWidgets();
    // Nodes, positions and scales are each added box first; a new widget has to keep the three in
    // step.
    widgets.addNode(box);
    widgets.addNode(button);
    widgets.addPosition(boxCentre);
    widgets.addPosition(buttonCorner);
    widgets.addScale(box->getScale());
    widgets.addScale(button->getScaleY());
}

}  // namespace zv
