#pragma once

#include "engine/scene/Node.h"

#include <cstdint>
#include <string>

namespace engine {
class ClippingNode;
class Label;
class Sprite;
}  // namespace engine

namespace zv {

// One half of a split-flap card: the half's picture with the character
// clipped to it.
//
// Half kinds: 1 and 2 the upper and lower half of a left card (extending
// left of the card's origin), 3 and 4 of a middle card, 5 and 6 of a right
// card; upper halves extend upwards from the centre line, lower ones
// downwards.
class FlipScoreItemLabel : public engine::Node {
public:
    static FlipScoreItemLabel* create(int halfKind, const std::string& frameName);

    virtual bool initWithConfiguration(int halfKind, const std::string& frameName);

    void setText(const std::string& text);
    std::string getText() const;
    void setTextPositionX(float x);
    float getTextPositionX() const;
    void setTextPositionY(float y);
    float getTextPositionY() const;
    float getWidth() const;
    float getHeight() const;
    // The character label's unscaled height.
    float getLettersRealHeight() const;
    void setLettersScale(float scale);
    // Places the picture and the character for the half kind.
    void setType(int halfKind);
    void setOpacity(uint8_t opacity) override;

    engine::Sprite* getImage() const { return image; }
    engine::Label* getTextLabel() const { return textLabel; }

protected:
    FlipScoreItemLabel() = default;

private:
    engine::Sprite* image = nullptr;
    engine::Label* textLabel = nullptr;
    engine::ClippingNode* clipping = nullptr;
};

}  // namespace zv
