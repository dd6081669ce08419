/*
 * Lays out a received invitation and stretches the row when its text wraps. init places the text
 * at the top and the link near the bottom, then setFriendModel or setText puts in the real text
 * and growForText makes room for the lines past the first. Both the button and the link report
 * through guarded callbacks bound to the row's own record. The children are used without null
 * checks, so a row is usable only after init has returned true.
 */
#include "accountscreens/friends/FriendsScrollViewItemAccept.h"

#include "accountscreens/friends/FriendRowParts.h"
#include "core/config/Config.h"
#include "ui/AvatarFrame.h"
#include "ui/CommonButton.h"
#include "ui/scroll/ScrollView.h"
#include "ui/text/Link.h"

#include "engine/base/Create.h"
#include "engine/text/Label.h"

#include <new>

namespace zv {

FriendsScrollViewItemAccept* FriendsScrollViewItemAccept::create() {
    auto* row = new (std::nothrow) FriendsScrollViewItemAccept();
    return engine::finishCreate(row, row && row->init());
}

bool FriendsScrollViewItemAccept::init() {
    if (!OngoingGameScrollViewItem::init()) return false;
    const engine::Size row = getContentSize();
    button = FriendRowParts::addButton(*this, 0.25f, "Accept");
    if (!button) return false;
    margin = 0.2f * row.height;
    const float x = textX();
    text = FriendRowParts::addLabel(*this, x, 0.8f * row.height, 0.3f);
    if (!text) return false;
    // Anchored by its top left corner, so that wrapped lines extend downwards from 0.8 of the
    // row's height.
    text->setAnchorPoint(engine::Vec2(0, 1));
    // The wrap width is in unscaled label units, hence the division by the scale.
    text->setWidth((button->getPositionX() - x) / text->getScale());
    link = Link::createWithTTF(Config::getInstance()->fonts.listLightFont, "Decline");
    if (!link) return false;
    link->setAnchorPoint(engine::Vec2(0, 0.5f));
    link->setPosition(x, 0.35f * row.height);
    const float textHeight = text->getContentSize().height;
    // Scales the link by the text label's unscaled height: in a row 100 high with a label 40 high,
    // 30 / 40 gives 0.75. A label without height would mean a division by zero, so the scale is
    // then 1.
    link->setScale(textHeight > 0 ? 0.3f * row.height / textHeight : 1.0f);
    addChild(link);
    return true;
}

void FriendsScrollViewItemAccept::setScrollView(ScrollView* view) {
    button->setScrollView(view);
    link->setScrollView(view);
}

void FriendsScrollViewItemAccept::setEnable(bool enabled) {
    button->setEnabled(enabled);
    link->setEnabled(enabled);
}

void FriendsScrollViewItemAccept::setGameModel(const GameModel& game) { OngoingGameScrollViewItem::setGameModel(game); }

void FriendsScrollViewItemAccept::onEnter() {
    OngoingGameScrollViewItem::onEnter();
    (void)text->getStringNumLines();
}

// Raises the avatar and the text by the added height, which keeps their distance from the top
// edge, while the link stays where it is and the new lines open up above it. With a row of 100, a
// line height of 20 and three lines, the row becomes 140 and the text's top moves from 80 to 120.
void FriendsScrollViewItemAccept::growForText() {
    const int lines = text->getStringNumLines();
    if (lines < 2) return;
    const float extra = text->getLineHeight() * static_cast<float>(lines - 1);
    setHeight(getContentSize().height + extra);
    avatarFrame->setPositionY(avatarFrame->getPositionY() + extra);
    text->setPositionY(text->getPositionY() + extra);
    // Centres the button in the new height, so this has to follow setHeight. The scaled height
    // counts, as content size ignores scale: 140 high with a button of 50 at scale 0.8 gives 70 -
    // 20 = 50.
    button->setPositionY(0.5f * getContentSize().height - 0.5f * button->getScaleY() * button->getContentSize().height);
}

void FriendsScrollViewItemAccept::setFriendModel(const FriendModel& record) {
    friendModel = record;
    FriendRowParts::showAvatar(*avatarFrame, record);
    text->setString(record.getText());
    growForText();
}

void FriendsScrollViewItemAccept::setText(const std::string& value) {
    text->setString(value);
    growForText();
}

void FriendsScrollViewItemAccept::setButtonsText(const std::string& acceptCaption, const std::string& declineText) {
    button->setText(acceptCaption);
    link->setText(declineText);
}

void FriendsScrollViewItemAccept::setAcceptListener(const Callback& listener) {
    Callback call = FriendRowParts::guarded(*this, listener, &friendModel);
    button->setButtonUpListener([call](engine::Ref*) { call(nullptr); });
}

void FriendsScrollViewItemAccept::setDeclineListener(const Callback& listener) {
    link->setTouchListener(FriendRowParts::guarded(*this, listener, &friendModel));
}

}  // namespace zv
