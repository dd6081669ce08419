/*
 * Keeps one reference to a sprite frame, taken in setSpriteFrame() and given back there or in the
 * destructor.
 */
#include "engine/scene/AnimationFrame.h"

#include "engine/base/Create.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame, float delayUnits) {
    if (!spriteFrame || delayUnits < 0) return nullptr;
    auto* frame = new (std::nothrow) AnimationFrame();
    if (frame) {
        frame->setSpriteFrame(spriteFrame);
        frame->delayUnits_ = delayUnits;
    }
    return finishCreate(frame, frame != nullptr);
}

AnimationFrame::~AnimationFrame() {
    if (spriteFrame_) spriteFrame_->release();
}

void AnimationFrame::setSpriteFrame(SpriteFrame* frame) {
    if (frame == spriteFrame_) return;
    if (frame) frame->retain();
    if (spriteFrame_) spriteFrame_->release();
    spriteFrame_ = frame;
}

// The copy shares the sprite frame under a reference of its own; after setSpriteFrame(nullptr)
// there is nothing to copy and this gives null.
AnimationFrame* AnimationFrame::clone() const { return create(spriteFrame_, delayUnits_); }

}  // namespace engine
