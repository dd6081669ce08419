/*
 * Steps a sprite through an animation's frames as time runs from 0 to 1. startWithTarget() works
 * out where each frame begins within one play and resets the counters; update() folds the overall
 * time into the current loop and shows the frames that have come due; stop() puts the saved
 * picture back if the animation asks for it. The action holds a reference to the animation and,
 * during a run, to the saved picture.
 */
#include "engine/actions/interval/Animate.h"

#include "engine/scene/Animation.h"
#include "engine/scene/AnimationFrame.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/app/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

#include <algorithm>
#include <cmath>

namespace engine {

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    auto* action = new (std::nothrow) Animate();
    return finishCreate(action, action && action->initWithAnimation(animation));
}

Animate::~Animate() {
    if (originalFrame_) originalFrame_->release();
    if (animation_) animation_->release();
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) return false;
    setAnimation(animation);
    return IntervalAction::initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
}

// The duration is left alone; initWithAnimation() is what derives it from the animation.
void Animate::setAnimation(Animation* animation) {
    if (animation == animation_) return;
    if (animation) animation->retain();
    if (animation_) animation_->release();
    animation_ = animation;
}

void Animate::computeSplitTimes() {
    splitTimes_.clear();
    if (!animation_) return;
    const float total = animation_->getTotalDelayUnits();
    float units = 0;
    for (const AnimationFrame* frame : animation_->getFrames()) {
        splitTimes_.push_back(total > 0 ? units / total : 0);
        units += frame->getDelayUnits();
    }
}

Animate* Animate::clone() const {
    Animate* copy = animation_ ? create(animation_->clone()) : nullptr;
    if (copy) copy->setDuration(duration_);
    return copy;
}

Animate* Animate::reverse() const {
    if (!animation_) return nullptr;
    std::vector<AnimationFrame*> frames;
    for (auto it = animation_->getFrames().rbegin(); it != animation_->getFrames().rend(); ++it)
        frames.push_back((*it)->clone());
    Animation* reversed = Animation::create(frames, animation_->getDelayPerUnit(), animation_->getLoops());
    if (!reversed) return nullptr;
    reversed->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    Animate* action = create(reversed);
    // A duration set by hand on the original would be lost otherwise, as create() derives it from
    // the animation again.
    if (action) action->setDuration(duration_);
    return action;
}

void Animate::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    if (!sprite_ && target) log("Animate: the target is not a sprite; nothing to show");
    computeSplitTimes();
    nextFrame_ = 0;
    executedLoops_ = 0;
    currentFrameIndex_ = -1;
    // A picture still held from a run that was not stopped is released before a new one is saved.
    if (originalFrame_) {
        originalFrame_->release();
        originalFrame_ = nullptr;
    }
    if (sprite_ && animation_ && animation_->getRestoreOriginalFrame()) {
        originalFrame_ = sprite_->getSpriteFrame();
        if (originalFrame_) originalFrame_->retain();
    }
}

void Animate::stop() {
    // Restoring comes first because it needs both sprite_ and originalFrame_, which are cleared
    // below.
    if (sprite_ && originalFrame_ && animation_ && animation_->getRestoreOriginalFrame())
        sprite_->setSpriteFrame(originalFrame_);
    if (originalFrame_) {
        originalFrame_->release();
        originalFrame_ = nullptr;
    }
    sprite_ = nullptr;
    IntervalAction::stop();
}

void Animate::update(float t) {
    if (!sprite_ || !animation_) return;
    const std::vector<AnimationFrame*>& frames = animation_->getFrames();
    if (frames.empty()) return;
    const unsigned loops = std::max(1u, animation_->getLoops());
    // With 3 loops, a time of 0.5 gives a progress of 1.5, so loop 1 at 0.5. At the end the time
    // is not folded, since the remainder would be 0 and the last frames would never come due.
    if (t < 1) {
        const double progress = static_cast<double>(t) * loops;
        const unsigned loop = static_cast<unsigned>(progress);
        if (loop > executedLoops_) {
            nextFrame_ = 0;
            executedLoops_ = loop;
        }
        t = static_cast<float>(std::fmod(progress, 1.0));
    }
    // A frame is due once the time reaches its start within the tolerance.
    const double onePlay = duration_ > 0 ? static_cast<double>(duration_) / loops : 0;
    // The tolerance is in seconds and becomes a fraction of one play. Without a duration it is 1,
    // which makes all frames due at once.
    const double tolerance = onePlay > 0 ? Scheduler::kTimeTolerance / onePlay : 1;
    // After a long step the frames passed over are set in turn and the last one due stays. A frame
    // without a picture still counts as shown.
    for (size_t i = nextFrame_; i < frames.size(); ++i) {
        if (splitTimes_[i] > t + tolerance) break;
        SpriteFrame* frame = frames[i]->getSpriteFrame();
        if (frame) sprite_->setSpriteFrame(frame);
        currentFrameIndex_ = static_cast<int>(i);
        nextFrame_ = i + 1;
    }
}

}  // namespace engine
