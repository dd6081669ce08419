/*
 * Builds a game or friend row with a text, a button beside it and a link below it, and makes the
 * row taller when the text wraps. init lays everything out for a single line; setGameModel,
 * setFriendModel and setText then fill in the text and add the height of the further lines. That
 * growth is added to the current height, so it counts on a freshly built row that gets its text
 * once. The button and link listeners are both wrapped with the row's game.
 */
#include "menus/homefeed/OngoingGameScrollViewItemTwoButtons.h"

#include "core/config/Config.h"
#include "ui/AvatarFrame.h"
#include "ui/CommonButton.h"
#include "ui/scroll/ScrollView.h"
#include "ui/text/Link.h"

#include "engine/base/Create.h"
#include "engine/text/Label.h"

#include <new>

namespace zv {

OngoingGameScrollViewItemTwoButtons* OngoingGameScrollViewItemTwoButtons::create() {
    auto* row = new (std::nothrow) OngoingGameScrollViewItemTwoButtons();
    return engine::finishCreate(row, row && row->init());
}

bool OngoingGameScrollViewItemTwoButtons::init() {
    if (!OngoingGameScrollViewItem::init()) return false;
    const engine::Size row = getContentSize();
    button = addRowButton(0.25f, "Play now");
    if (!button) return false;
    margin = 0.2f * row.height;
    text = addTextLabel(" ", 0.8f * row.height);
    if (!text) return false;
    // The text hangs from its top left corner, so wrapped lines extend downwards from a fixed top
    // edge.
    text->setAnchorPoint(engine::Vec2(0, 1));
    const float avatarWidth = avatarFrame->getContentSize().width * avatarFrame->getScale();
    text->setWidth((button->getPositionX() - text->getPositionX() - 0.15f * avatarWidth) / text->getScale());
    link = Link::createWithTTF(Config::getInstance()->fonts.listLightFont, "Decline");
    if (!link) return false;
    link->setAnchorPoint(engine::Vec2(0, 0.5f));
    link->setPosition(text->getPositionX(), 0.35f * row.height);
    const float textHeight = text->getContentSize().height;
    link->setScale(textHeight > 0 ? 0.3f * row.height / textHeight : 1.0f);
    addChild(link);
    return true;
}

void OngoingGameScrollViewItemTwoButtons::setScrollView(ScrollView* view) {
    button->setScrollView(view);
    link->setScrollView(view);
}

void OngoingGameScrollViewItemTwoButtons::setEnable(bool enabled) {
    button->setEnabled(enabled);
    link->setEnabled(enabled);
}

void OngoingGameScrollViewItemTwoButtons::centreButton() {
    button->setPositionY(0.5f * getContentSize().height - 0.5f * button->getScaleY() * button->getContentSize().height);
}

void OngoingGameScrollViewItemTwoButtons::growForText() {
    const int lines = text->getStringNumLines();
    if (lines < 2) return;
    // Three lines of height 20 give extra = 40, so a row 100 high becomes 140 and the text's top
    // moves from 80 to 120. The link keeps its y, as y counts from the bottom edge, and the added
    // lines fill the gap above it.
    const float extra = text->getLineHeight() * static_cast<float>(lines - 1);
    setHeight(getContentSize().height + extra);
    avatarFrame->setPositionY(avatarFrame->getPositionY() + extra);
    text->setPositionY(text->getPositionY() + extra);
    centreButton();
}

void OngoingGameScrollViewItemTwoButtons::setGameModel(const GameModel& game) {
    OngoingGameScrollViewItem::setGameModel(game);
    text->setString(game.getOpponent().getText());
    growForText();
}

void OngoingGameScrollViewItemTwoButtons::setFriendModel(const FriendModel& value) {
    // The row's game is left as it is, so the button and the link still pass on the game copy and
    // not this friend.
    friendModel = value;
    avatarFrame->setAvatar(value.getAvatar());
    avatarFrame->setLevel(std::to_string(value.getLevel()));
    text->setString(value.getText());
    growForText();
}

void OngoingGameScrollViewItemTwoButtons::setText(const std::string& value) {
    text->setString(value);
    const int lines = text->getStringNumLines();
    if (lines < 2) return;
    setHeight(getContentSize().height + text->getLineHeight() * static_cast<float>(lines - 1));
    const float height = getContentSize().height;
    // Places the text and the avatar from the new top edge instead of shifting them. With a height
    // of 120 and a margin of 20 the text's top is at 100, and an avatar 60 high after scaling gets
    // y = 100 - 27 = 73.
    text->setPositionY(height - margin);
    avatarFrame->setPositionY(height - margin - 0.45f * avatarFrame->getContentSize().height * avatarFrame->getScale());
    centreButton();
}

void OngoingGameScrollViewItemTwoButtons::setButtonsText(const std::string& buttonCaption, const std::string& linkText) {
    setCaption(button, buttonCaption);
    link->setText(linkText);
}

void OngoingGameScrollViewItemTwoButtons::setButton1Listener(const Callback& listener) {
    Callback call = guarded(listener, getGameModel());
    button->setButtonUpListener([call](engine::Ref*) { call(nullptr); });
}

void OngoingGameScrollViewItemTwoButtons::setButton2Listener(const Callback& listener) {
    link->setTouchListener(guarded(listener, getGameModel()));
}

}  // namespace zv
