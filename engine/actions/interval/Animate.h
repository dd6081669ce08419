#pragma once

#include "engine/actions/IntervalAction.h"

#include <cstddef>
#include <vector>

namespace engine {

class Animation;
class Sprite;
class SpriteFrame;

// Shows the frames of an animation on a sprite, each from its start time
// (the delay units before it times the delay per unit) until the next one;
// a frame is reached within the scheduler's time tolerance. The duration is
// one play times the loops. Each loop starts again from the first frame.
// When the animation restores the original frame, the sprite gets the
// picture it had at the start back when the action stops, finished or not.
// A target that is not a sprite is left alone.
class Animate : public IntervalAction {
public:
    // Null for a null animation.
    static Animate* create(Animation* animation);
    bool initWithAnimation(Animation* animation);

    Animation* getAnimation() const { return animation_; }
    // Takes effect at the next start.
    void setAnimation(Animation* animation);
    // The index of the frame shown last; -1 before the first.
    int getCurrentFrameIndex() const { return currentFrameIndex_; }

    Animate* clone() const override;
    // The frames in the opposite order, with the same delays.
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Animate() = default;
    ~Animate() override;

private:
    void computeSplitTimes();

    Animation* animation_ = nullptr;
    std::vector<float> splitTimes_;
    Sprite* sprite_ = nullptr;
    SpriteFrame* originalFrame_ = nullptr;
    size_t nextFrame_ = 0;
    unsigned executedLoops_ = 0;
    int currentFrameIndex_ = -1;
};

}  // namespace engine
