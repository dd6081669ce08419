#pragma once

#include "menus/homefeed/OngoingGameScrollViewItem.h"

namespace zv {

// The feed's row offering the level-up game, with the player's level on
// the game character's avatar.
class OngoingGameScrollViewItemLevelUp : public OngoingGameScrollViewItem {
public:
    static OngoingGameScrollViewItemLevelUp* create();

    bool init() override;
    void setScrollView(ScrollView* view) override;
    void setEnable(bool enabled) override;
    void setLevel(const std::string& level);
    // The button calls it with null, unless the list is busy.
    void setPlayListener(const Callback& listener);

    CommonButton* getButton() const { return button; }
    AvatarFrame* getCharacterAvatar() const { return characterAvatar; }

protected:
    OngoingGameScrollViewItemLevelUp() = default;

private:
    AvatarFrame* characterAvatar = nullptr;
    CommonButton* button = nullptr;
};

}  // namespace zv
