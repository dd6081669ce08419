/*
 * Shows a sent invitation whose wrapped text decides how high the row is. init fixes the wrap
 * width, the margin and the button's scale from the row's first size; setFriendModel then measures
 * the text against them and, if it needs more room, enlarges the row and centres all three
 * children again. Taps on the button reach the listener with the row's own record.
 */
#include "accountscreens/friends/FriendsScrollViewItemWithdraw.h"

#include "accountscreens/friends/FriendRowParts.h"
#include "ui/AvatarFrame.h"
#include "ui/CommonButton.h"
#include "ui/scroll/ScrollView.h"

#include "engine/base/Create.h"
#include "engine/text/Label.h"

#include <new>

namespace zv {

FriendsScrollViewItemWithdraw* FriendsScrollViewItemWithdraw::create() {
    auto* row = new (std::nothrow) FriendsScrollViewItemWithdraw();
    return engine::finishCreate(row, row && row->init());
}

bool FriendsScrollViewItemWithdraw::init() {
    if (!TableScrollViewEmptyItem::init()) return false;
    const engine::Size row = getContentSize();
    avatarFrame = FriendRowParts::addAvatar(*this, row.height, "zv_avatar_click_friendlist");
    button = FriendRowParts::addButton(*this, 0.28f, "Withdraw");
    if (!avatarFrame || !button) return false;
    buttonScaleY = button->getScaleY();
    margin = 0.2f * row.height;
    text = FriendRowParts::addLabel(*this, FriendRowParts::textX(*avatarFrame, 0.7f), 0.5f * row.height, 0.35f);
    if (!text) return false;
    labelWidth = (button->getPositionX() - text->getPositionX()) / text->getScale();
    // Set before there is any server text, so that the height measured in setFriendModel is that
    // of the wrapped text.
    text->setWidth(labelWidth);
    return true;
}

void FriendsScrollViewItemWithdraw::setScrollView(ScrollView* view) { button->setScrollView(view); }

void FriendsScrollViewItemWithdraw::setEnable(bool enabled) { button->setEnabled(enabled); }

void FriendsScrollViewItemWithdraw::setFriendModel(const FriendModel& record) {
    friendModel = record;
    FriendRowParts::showAvatar(*avatarFrame, record);
    text->setString(record.getText());
    // The margin stays that of the first height. With 100 and a margin of 20, a text 50 high needs
    // 90 and nothing moves, while one 90 high makes the row 130. The row never shrinks here: a
    // shorter text later keeps the larger height.
    const float needed = text->getContentSize().height + 2 * margin;
    if (needed <= getContentSize().height) return;
    setHeight(needed);
    text->setPositionY(0.5f * needed);
    avatarFrame->setPositionY(0.5f * needed);
    button->setPositionY(0.5f * needed - 0.5f * buttonScaleY * button->getContentSize().height);
}

void FriendsScrollViewItemWithdraw::setWithdrawListener(const Callback& listener) {
    withdrawListener = listener;
    Callback call = FriendRowParts::guarded(*this, listener, &friendModel);
    button->setButtonUpListener([call](engine::Ref*) { call(nullptr); });
}

}  // namespace zv
