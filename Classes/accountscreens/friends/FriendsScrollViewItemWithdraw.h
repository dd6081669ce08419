/*
 * Declares the row for an unanswered invitation, which keeps its own copy of the record and the
 * measurements taken in init, so that it can be laid out again whenever a new text arrives.
 */
#pragma once

#include "account/friends/FriendModel.h"
#include "core/flow/Callback.h"
#include "ui/scroll/TableScrollViewEmptyItem.h"

namespace engine {
class Label;
}

namespace zv {

class AvatarFrame;
class CommonButton;

// An invitation the player sent and the friend has not answered: avatar,
// the server's text (wrapped; the row grows for it) and "Withdraw".
class FriendsScrollViewItemWithdraw : public TableScrollViewEmptyItem {
public:
    // Differs from the 5 of FriendsScrollViewItem, so getType tells the two kinds of row apart.
    static constexpr int kWithdrawRow = 6;

    static FriendsScrollViewItemWithdraw* create();

    bool init() override;
    void setScrollView(ScrollView* view) override;
    int getType() override { return kWithdrawRow; }
    void setEnable(bool enabled) override;

    void setFriendModel(const FriendModel& record);
    void setWithdrawListener(const Callback& listener);

    float getMargin() const { return margin; }
    float getLabelWidth() const { return labelWidth; }
    AvatarFrame* getAvatarFrame() const { return avatarFrame; }
    CommonButton* getButton() const { return button; }
    engine::Label* getText() const { return text; }
    // Points into the row, so it must not be used after the row is gone.
    FriendModel* getFriendModel() { return &friendModel; }

protected:
    FriendsScrollViewItemWithdraw() = default;

private:
    float margin = 0;
    float labelWidth = 0;
    // The button's vertical scale as init found it, used to centre the button when the row grows.
    float buttonScaleY = 1;
    // Null until init has run; the class itself never deletes these.
    AvatarFrame* avatarFrame = nullptr;
    CommonButton* button = nullptr;
    engine::Label* text = nullptr;
    Callback withdrawListener;
    FriendModel friendModel;
};

}  // namespace zv
