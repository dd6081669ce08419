/*
 * Builds and copies lists of frames, holding one reference for each entry of frames_. Pictures
 * given as files, textures or sprite frames all pass through addSpriteFrame(), while ready
 * AnimationFrames go in through setFrames(), which replaces the whole list. The references are
 * given back by setFrames() and the destructor.
 */
#include "engine/scene/Animation.h"

#include "engine/scene/AnimationFrame.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace engine {

Animation* Animation::create() {
    auto* animation = new (std::nothrow) Animation();
    return finishCreate(animation, animation != nullptr);
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* animation = create();
    if (!animation) return nullptr;
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

Animation* Animation::create(const std::vector<AnimationFrame*>& frames, float delayPerUnit, unsigned loops) {
    Animation* animation = create();
    if (!animation) return nullptr;
    animation->setFrames(frames);
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

Animation::~Animation() {
    for (AnimationFrame* frame : frames_) frame->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    // Null for a null sprite frame, which then adds nothing to the list.
    AnimationFrame* animationFrame = AnimationFrame::create(frame, 1);
    if (!animationFrame) return;
    animationFrame->retain();
    frames_.push_back(animationFrame);
}

bool Animation::addSpriteFrameWithFile(const std::string& filename) {
    Texture2D* texture = filename.empty() ? nullptr : TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        log("Animation: cannot load %s", filename.c_str());
        return false;
    }
    addSpriteFrameWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
    return true;
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

// The new frames are retained before the old ones are released, so a frame in both lists stays
// alive. An empty list, or one of nulls, leaves no frames.
void Animation::setFrames(const std::vector<AnimationFrame*>& frames) {
    std::vector<AnimationFrame*> kept;
    for (AnimationFrame* frame : frames) {
        if (!frame) continue;
        frame->retain();
        kept.push_back(frame);
    }
    for (AnimationFrame* frame : frames_) frame->release();
    frames_ = std::move(kept);
}

// Frames of 1, 2 and 1 units give 4, which at 0.25 seconds a unit makes getDuration() 1 second; no
// frames give 0.
float Animation::getTotalDelayUnits() const {
    float units = 0;
    for (const AnimationFrame* frame : frames_) units += frame->getDelayUnits();
    return units;
}

Animation* Animation::clone() const {
    Animation* copy = create();
    if (!copy) return nullptr;
    std::vector<AnimationFrame*> frames;
    // Each AnimationFrame is copied, so changing a delay in the copy leaves this animation alone;
    // the sprite frames behind them are shared.
    for (const AnimationFrame* frame : frames_) frames.push_back(frame->clone());
    copy->setFrames(frames);
    copy->delayPerUnit_ = delayPerUnit_;
    copy->loops_ = loops_;
    copy->restoreOriginalFrame_ = restoreOriginalFrame_;
    return copy;
}

}  // namespace engine
