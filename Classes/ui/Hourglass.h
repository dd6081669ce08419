#pragma once

#include "engine/actions/interval/Animate.h"
#include "engine/scene/Node.h"
#include "engine/base/Ref.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/SpriteFrame.h"

#include <vector>

namespace engine {
class Sprite;
}  // namespace engine

namespace zv {

// The sprite-sheet hourglass: it flips, then runs its sand for a given
// duration, once (the question timer) or for ever (busy indicators). The
// node's own pause and resume reach only the hourglass sprite, so pausing
// it (also when the engine does) freezes the animation and nothing else.
// Centred on the node's origin. Main thread only.
class Hourglass : public engine::Node {
public:
    // The flip and start frames take this long; the sand gets the rest.
    static constexpr int kFlipAndStartMs = 620;
    static constexpr int kSandFrames = 93;

    // Null when the sheet or its first flip frame cannot be had.
    static Hourglass* create();

    void resume() override;
    void pause() override;
    void setOpacity(uint8_t opacity) override;
    bool init() override;

    // One run lasts `ms` milliseconds; rebuilds the sand animation and the
    // run sequence.
    void setDuration(int ms);
    int getDuration() const { return duration; }
    // Restarts from the flip and runs once.
    void run();
    // Restarts from the flip and runs for ever.
    void runInfinite();
    void stop();
    // Full opacity and scale, no running animation, the first flip frame.
    // A hidden hourglass shows again after reset().
    void reset();
    // Pauses and resets, then shrinks and fades out over `seconds`.
    void hide(float seconds);

    engine::Sprite* getHourglassSprite() const { return hourglass; }
    engine::Sprite* getBackground() const { return background; }
    // Seconds each sand frame shows.
    float getSandFrameTime() const;

protected:
    Hourglass() = default;
    ~Hourglass() override;

private:
    void startSequence(bool forever);

    int duration = 0;
    std::vector<engine::RefPtr<engine::SpriteFrame>> sandFrames;
    engine::RefPtr<engine::Animate> startAnimation;
    engine::RefPtr<engine::Animate> sandAnimation;
    engine::RefPtr<engine::Animate> flipAnimation;
    engine::RefPtr<engine::Sequence> runSequence;
    engine::Sprite* hourglass = nullptr;
    engine::Sprite* background = nullptr;
};

}  // namespace zv
