#pragma once

#include "menus/homefeed/OngoingGameScrollViewItemBase.h"

#include <string>

namespace engine {
class Label;
}

namespace zv {

class AvatarFrame;

// A feed row with the opponent's avatar at its left end and two text lines
// beside it; the base of the game rows.
class OngoingGameScrollViewItem : public OngoingGameScrollViewItemBase {
public:
    static OngoingGameScrollViewItem* create();

    bool init() override;
    void setGameModel(const GameModel& game) override;

    AvatarFrame* getAvatarFrame() const { return avatarFrame; }
    void setTextLine1(const std::string& text);
    void setTextLine2(const std::string& text);
    void fitTextLine1(const std::string& text);
    void fitTextLine2(const std::string& text);

protected:
    OngoingGameScrollViewItem() = default;
    // A text label in the list font, left aligned, anchored at its left
    // middle, at the text column and height y, scaled to 0.3 of the row.
    engine::Label* addTextLabel(const std::string& text, float y);
    // Where the text column starts.
    float textX() const;
    // Shows the opponent's feed text in `label`, wrapped; grows the row when
    // it takes three lines or more. The label's height is returned as lines.
    int showFeedText(engine::Label* label, const GameModel& game);

    float fitWidth = 0;
    engine::Vec2 avatarStartPosition;
    engine::Vec2 textLine1StartPosition;
    engine::Size startSize;
    AvatarFrame* avatarFrame = nullptr;
    engine::Label* textLine1 = nullptr;
    engine::Label* textLine2 = nullptr;
};

}  // namespace zv
