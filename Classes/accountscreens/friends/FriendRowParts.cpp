/*
 * Makes the avatar, labels and button of a friend row and adds them to it. Labels and button take
 * their scale from the row's content size, so that must be set first. If a piece can't be created,
 * the function returns null and the row stays as it was. Rows then wrap their listeners with
 * guarded and fill the avatar with showAvatar.
 */
#include "accountscreens/friends/FriendRowParts.h"

#include "core/config/Config.h"
#include "core/native/FirebaseManager.h"
#include "ui/AvatarFrame.h"
#include "ui/CommonButton.h"
#include "ui/LabelRichTTF.h"
#include "ui/scroll/TableScrollView.h"
#include "ui/scroll/TableScrollViewItem.h"

#include "engine/text/Label.h"

namespace zv {

namespace FriendRowParts {

AvatarFrame* addAvatar(engine::Node& row, float rowHeight, const char* clickEvent) {
    AvatarFrame* avatar = AvatarFrame::create("user-border-wood.png");
    if (!avatar) return nullptr;
    const float frameHeight = avatar->getContentSize().height;
    // With a row height of 100 and a frame 140 high the scale is 0.5, so the frame takes up 70. A
    // frame without height keeps scale 1 instead of dividing by zero.
    avatar->setScale(frameHeight > 0 ? 0.7f * rowHeight / frameHeight : 1.0f);
    avatar->setPosition(0.5f * rowHeight, 0.5f * rowHeight);
    // Copied into a string, so the listener doesn't depend on how long the caller's characters
    // live.
    const std::string event = clickEvent;
    avatar->setTouchListener([event](void*) { FirebaseManager::logEvent(event, {}); });
    row.addChild(avatar);
    return avatar;
}

engine::Label* addLabel(engine::Node& row, float x, float y, float share) {
    engine::Label* label = engine::Label::create();
    if (!label) return nullptr;
    Config::getInstance()->fonts.listFont.configureLabel(label);
    // The blank gives the label a line height to measure below, before the real text is known.
    label->setString(" ");
    label->setHorizontalAlignment(engine::TextHAlignment::LEFT);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setPosition(x, y);
    const float height = label->getContentSize().height;
    // A share of 0.3 in a row 100 high with a label 40 high gives 30 / 40 = 0.75.
    label->setScale(height > 0 ? share * row.getContentSize().height / height : 1.0f);
    row.addChild(label);
    return label;
}

CommonButton* addButton(engine::Node& row, float widthShare, const std::string& caption) {
    CommonButton* button = CommonButton::create();
    if (!button) return nullptr;
    const engine::Size rowSize = row.getContentSize();
    const engine::Size size = button->getContentSize();
    // For a 600 by 100 row, a 200 by 80 button and widthShare 0.3, sy is 50 / 80 = 0.625 and sx is
    // 180 / 200 = 0.9.
    const float sy = size.height > 0 ? 0.5f * rowSize.height / size.height : 1.0f;
    float sx = sy;
    if (widthShare > 0) sx = size.width > 0 ? widthShare * rowSize.width / size.width : 1.0f;
    button->setScaleX(sx);
    button->setScaleY(sy);
    // The button may be stretched unevenly; sy / sx undoes that for the letters, which end up at
    // 1.4 * sy both ways.
    button->setLettersScale(1.4f * sy / sx, 1.4f);
    // The position is the lower left corner: in the example above x = 600 - 180 - 20 = 400 and y =
    // 50 - 25 = 25.
    button->setPosition(engine::Vec2(rowSize.width - sx * size.width - 0.2f * rowSize.height,
                                     0.5f * rowSize.height - 0.5f * sy * size.height));
    button->setTouchArea(engine::Size(size.width, size.height * 1.6f));
    button->setText(caption);
    // A caption wider than the button would wrap onto a second line that
    // runs out of the button: shrink it to one line.
    const LabelRichTTF* label = button->getAnswerLabel();
    const float textWidth = button->getAnswerTextWidth(caption);
    // The room is the label's width at its present scale, less a margin of 5%. Without a label it
    // is 0, which turns the shrinking off.
    const float room = label ? 0.95f * button->getAnswerLabelWidth() * label->getScaleX() : 0;
    if (textWidth > room && room > 0) {
        // A text 200 wide in a room of 150 gives 0.75, applied to both axes to keep the letters'
        // proportions. The caption is then set again so that it is laid out at the new scale.
        const float fit = room / textWidth;
        button->setLettersScale(button->getLettersScaleX() * fit, button->getLettersScaleY() * fit);
        button->setText(caption);
    }
    row.addChild(button);
    return button;
}

// Measured from the avatar's position, not from the row's edge: at x 50, width 140, scale 0.5 and
// k 0.6 the result is 50 + 42 = 92.
float textX(const AvatarFrame& avatar, float k) {
    return avatar.getPositionX() + k * avatar.getContentSize().width * avatar.getScale();
}

// The listener is copied, but the row is held by reference and the record by pointer, so the
// callback must not outlive either. In a row that belongs to no list the press goes straight
// through.
Callback guarded(TableScrollViewItem& row, const Callback& listener, FriendModel* record) {
    return [&row, listener, record](void*) {
        TableScrollView* list = row.getTableScrollView();
        if (list && list->isItemsAnimating()) return;
        if (listener) listener(record);
    };
}

void showAvatar(AvatarFrame& avatar, const FriendModel& record) {
    avatar.setAvatar(record.getAvatar());
    avatar.setLevel(std::to_string(record.getLevel()));
}

}  // namespace FriendRowParts

}  // namespace zv
