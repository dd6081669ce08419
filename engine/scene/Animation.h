#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"

#include <string>
#include <vector>

namespace engine {

class AnimationFrame;
class SpriteFrame;
class Texture2D;

// A sequence of pictures for Animate: frames with their delay units, the
// length of a unit in seconds, how many times the sequence plays, and
// whether the sprite gets its own picture back at the end.
class Animation : public Ref {
public:
    static Animation* create();
    // Each frame lasts one unit of `delayPerUnit` seconds. Null frames are skipped.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit = 0,
                                             unsigned loops = 1);
    static Animation* create(const std::vector<AnimationFrame*>& frames, float delayPerUnit, unsigned loops = 1);

    // Appends a frame of one delay unit.
    void addSpriteFrame(SpriteFrame* frame);
    // The whole picture of a file; false with a log line when it cannot be had.
    bool addSpriteFrameWithFile(const std::string& filename);
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);

    const std::vector<AnimationFrame*>& getFrames() const { return frames_; }
    void setFrames(const std::vector<AnimationFrame*>& frames);

    float getDelayPerUnit() const { return delayPerUnit_; }
    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds > 0 ? seconds : 0; }
    float getTotalDelayUnits() const;
    // One play: the total delay units times the delay per unit.
    float getDuration() const { return getTotalDelayUnits() * delayPerUnit_; }

    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }

    Animation* clone() const;

protected:
    Animation() = default;
    ~Animation() override;

private:
    std::vector<AnimationFrame*> frames_;  // retained
    float delayPerUnit_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace engine
