/*
 * Lays out a feed row from its own height: an avatar at the left and two text lines whose column
 * starts beside it. init records the starting size and positions, and showFeedText computes growth
 * from those records rather than from the current layout, so repeated calls do not add up. The
 * setters use the labels and the avatar without a null test, so they need an init that succeeded.
 */
#include "menus/homefeed/OngoingGameScrollViewItem.h"

#include "core/config/Config.h"
#include "core/native/FirebaseManager.h"
#include "ui/AvatarFrame.h"
#include "ui/text/LabelsTools.h"

#include "engine/base/Create.h"
#include "engine/text/Label.h"

#include <new>

namespace zv {

OngoingGameScrollViewItem* OngoingGameScrollViewItem::create() {
    auto* row = new (std::nothrow) OngoingGameScrollViewItem();
    // When the allocation fails, the && skips init, and finishCreate gets null and false.
    return engine::finishCreate(row, row && row->init());
}

bool OngoingGameScrollViewItem::init() {
    if (!OngoingGameScrollViewItemBase::init()) return false;
    const engine::Size row = getContentSize();
    avatarFrame = AvatarFrame::create("user-border-wood.png");
    if (!avatarFrame) return false;
    const float frameHeight = avatarFrame->getContentSize().height;
    // The frame takes 0.7 of the row's height: a frame 280 high in a row of 200 gets scale 0.5. A
    // frame without height keeps scale 1 instead of dividing by zero.
    avatarFrame->setScale(frameHeight > 0 ? 0.7f * row.height / frameHeight : 1.0f);
    avatarFrame->setPosition(0.5f * row.height, 0.5f * row.height);
    avatarFrame->setTouchListener([](void*) { FirebaseManager::logEvent("zv_avatar_click_gamelist", {}); });
    addChild(avatarFrame);

    // The labels are scaled by the height of this blank line, and setTextLine1 and setTextLine2
    // leave that scale alone. The avatar must already be placed, because textX reads its position
    // and scale.
    textLine1 = addTextLabel(" ", 0.65f * row.height);
    textLine2 = addTextLabel(" ", 0.35f * row.height);
    if (!textLine1 || !textLine2) return false;

    textLine1StartPosition = textLine1->getPosition();
    startSize = row;
    avatarStartPosition = avatarFrame->getPosition();
    fitWidth = 0.64f * row.width;
    return true;
}

float OngoingGameScrollViewItem::textX() const {
    // With the avatar at x 100, 280 wide and at scale 0.5, the column starts at 100 + 0.65 * 140 =
    // 191.
    return avatarFrame->getPositionX() + 0.65f * avatarFrame->getContentSize().width * avatarFrame->getScale();
}

engine::Label* OngoingGameScrollViewItem::addTextLabel(const std::string& text, float y) {
    engine::Label* label = engine::Label::create();
    if (!label) return nullptr;
    Config::getInstance()->fonts.listFont.configureLabel(label);
    label->setString(text);
    label->setHorizontalAlignment(engine::TextHAlignment::LEFT);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setPosition(textX(), y);
    const float height = label->getContentSize().height;
    label->setScale(height > 0 ? 0.3f * getContentSize().height / height : 1.0f);
    addChild(label);
    return label;
}

void OngoingGameScrollViewItem::setGameModel(const GameModel& game) {
    OngoingGameScrollViewItemBase::setGameModel(game);
    avatarFrame->setAvatar(game.getOpponent().getAvatar());
    avatarFrame->setLevel(std::to_string(game.getOpponent().getLevel()));
}

int OngoingGameScrollViewItem::showFeedText(engine::Label* label, const GameModel& game) {
    label->setString(game.getOpponent().getText());
    const int lines = label->getStringNumLines();
    if (lines < 2) return lines;
    // Anchored at its top, the text runs downwards from the first line; the half line added to y
    // below keeps that line centred where the middle anchor had it.
    label->setAnchorPoint(engine::Vec2(0, 1));
    const float lineHeight = label->getLineHeight();
    // The row has room for two lines, so only the lines beyond them add height. Four lines of
    // height 40 at scale 0.5 give 40: a row of 200 becomes 240, the avatar moves up by 40 and the
    // label's top goes to 130 + 40 + 10 = 180.
    const float extra = static_cast<float>(lines - 2) * lineHeight * label->getScale();
    setHeight(startSize.height + extra);
    avatarFrame->setPositionY(avatarStartPosition.y + extra);
    label->setPositionY(textLine1StartPosition.y + extra + 0.5f * lineHeight * label->getScale());
    return lines;
}

void OngoingGameScrollViewItem::setTextLine1(const std::string& text) { textLine1->setString(text); }
void OngoingGameScrollViewItem::setTextLine2(const std::string& text) { textLine2->setString(text); }
void OngoingGameScrollViewItem::fitTextLine1(const std::string& text) { LabelsTools::fitLabel(*textLine1, fitWidth, text); }
void OngoingGameScrollViewItem::fitTextLine2(const std::string& text) { LabelsTools::fitLabel(*textLine2, fitWidth, text); }

}  // namespace zv
