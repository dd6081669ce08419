/*
 * Builds an accepted friend's row once and fills it from a record as often as needed. init makes
 * the avatar, the button and three labels and measures the room for text into which setFriendModel
 * later fits the names. It must succeed before the other methods run, as they use those children
 * without a null check. The button's listener is given the address of the row's own record, so it
 * sees whatever setFriendModel stored last.
 */
#include "accountscreens/friends/FriendsScrollViewItem.h"

#include "accountscreens/friends/FriendRowParts.h"
#include "ui/AvatarFrame.h"
#include "ui/CommonButton.h"
#include "ui/scroll/ScrollView.h"
#include "ui/text/LabelsTools.h"

#include "engine/base/Create.h"
#include "engine/text/Label.h"

#include <new>

namespace zv {

FriendsScrollViewItem* FriendsScrollViewItem::create() {
    auto* row = new (std::nothrow) FriendsScrollViewItem();
    return engine::finishCreate(row, row && row->init());
}

bool FriendsScrollViewItem::init() {
    if (!TableScrollViewEmptyItem::init()) return false;
    const engine::Size row = getContentSize();
    avatarFrame = FriendRowParts::addAvatar(*this, row.height, "zv_avatar_click_friendlist");
    button = FriendRowParts::addButton(*this, 0, "Start new game");
    if (!avatarFrame || !button) return false;
    nicknameLabel = FriendRowParts::addLabel(*this, FriendRowParts::textX(*avatarFrame, 0.7f), 0.5f * row.height, 0.35f);
    const float x = FriendRowParts::textX(*avatarFrame, 0.65f);
    nicknameUpperLabel = FriendRowParts::addLabel(*this, x, 0.65f * row.height, 0.3f);
    additionLabel = FriendRowParts::addLabel(*this, x, 0.35f * row.height, 0.3f);
    if (!nicknameLabel || !nicknameUpperLabel || !additionLabel) return false;
    // Turns the gap up to the button into the label's own unscaled units: with the button at x
    // 500, the label at 150 and a scale of 0.7, 350 / 0.7 gives 500.
    labelWidth = (button->getPositionX() - nicknameLabel->getPositionX()) / nicknameLabel->getScale();
    return true;
}

void FriendsScrollViewItem::setScrollView(ScrollView* view) { button->setScrollView(view); }

void FriendsScrollViewItem::setEnable(bool enabled) { button->setEnabled(enabled); }

void FriendsScrollViewItem::setFriendModel(const FriendModel& record) {
    friendModel = record;
    FriendRowParts::showAvatar(*avatarFrame, record);
    const std::string addition = record.getNicknameAddition();
    if (!addition.empty()) {
        // Each branch blanks the labels of the layout it does not use; otherwise a row filled a
        // second time would still show the old name behind the new one.
        nicknameLabel->setString(" ");
        LabelsTools::fitLabel(*nicknameUpperLabel, labelWidth, record.getNickname());
        LabelsTools::fitLabel(*additionLabel, labelWidth, "(" + addition + ")");
    } else {
        nicknameUpperLabel->setString(" ");
        additionLabel->setString(" ");
        LabelsTools::fitLabel(*nicknameLabel, labelWidth, record.getNickname());
    }
}

void FriendsScrollViewItem::setStartNewGameListener(const Callback& listener) {
    startNewGameListener = listener;
    Callback call = FriendRowParts::guarded(*this, listener, &friendModel);
    button->setButtonUpListener([call](engine::Ref*) { call(nullptr); });
}

}  // namespace zv
