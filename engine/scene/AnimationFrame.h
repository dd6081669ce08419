#pragma once

#include "engine/base/Ref.h"

namespace engine {

class SpriteFrame;

// One picture of an animation and how long it shows, in delay units (the
// animation's delay per unit gives their length in seconds). It retains
// its sprite frame.
class AnimationFrame : public Ref {
public:
    // Null for a null frame or a negative delay.
    static AnimationFrame* create(SpriteFrame* spriteFrame, float delayUnits);

    SpriteFrame* getSpriteFrame() const { return spriteFrame_; }
    void setSpriteFrame(SpriteFrame* frame);
    float getDelayUnits() const { return delayUnits_; }
    void setDelayUnits(float units) { delayUnits_ = units > 0 ? units : 0; }

    AnimationFrame* clone() const;

protected:
    AnimationFrame() = default;
    ~AnimationFrame() override;

private:
    SpriteFrame* spriteFrame_ = nullptr;
    float delayUnits_ = 1;
};

}  // namespace engine
