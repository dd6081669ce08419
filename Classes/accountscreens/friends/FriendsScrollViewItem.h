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

// A friend's row: avatar, nickname (with the Facebook name or e-mail below
// it when there is one) and a "Start new game" button.
class FriendsScrollViewItem : public TableScrollViewEmptyItem {
public:
    static constexpr int kFriendRow = 5;

    static FriendsScrollViewItem* create();

    bool init() override;
    void setScrollView(ScrollView* view) override;
    int getType() override { return kFriendRow; }
    void setEnable(bool enabled) override;

    void setFriendModel(const FriendModel& record);
    // Called with the row's record on a release, unless the list is busy.
    void setStartNewGameListener(const Callback& listener);

    float getLabelWidth() const { return labelWidth; }
    AvatarFrame* getAvatarFrame() const { return avatarFrame; }
    CommonButton* getButton() const { return button; }
    engine::Label* getNicknameLabel() const { return nicknameLabel; }
    engine::Label* getNicknameUpperLabel() const { return nicknameUpperLabel; }
    engine::Label* getAdditionLabel() const { return additionLabel; }
    FriendModel* getFriendModel() { return &friendModel; }

protected:
    FriendsScrollViewItem() = default;

private:
    float labelWidth = 0;
    AvatarFrame* avatarFrame = nullptr;
    CommonButton* button = nullptr;
    engine::Label* nicknameLabel = nullptr;
    engine::Label* nicknameUpperLabel = nullptr;
    engine::Label* additionLabel = nullptr;
    Callback startNewGameListener;
    FriendModel friendModel;
};

}  // namespace zv
