#pragma once

#include "core/flow/Callback.h"
#include "engine/scene/Node.h"
#include "quizscreens/matching/WheelSelectItemInfo.h"

#include <vector>

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace zv {

class AvatarFrame;
class FlipScore;
class WheelSelectSegment;

// The opponent wheel of the matching screen: a framed window in which two
// segments of avatar panels turn, the one leaving and the one entering,
// over a three-card percentage counter and a caption. A spin is one action
// of the wheel tagged kSpinTag; between spins segment 1 stands upright and
// segment 2 waits out to the left. Main thread only.
class WheelSelect : public engine::Node {
public:
    static constexpr int kSpinTag = 123456;

    static WheelSelect* create();
    bool init() override;

    // Spins through the items for `duration` seconds, eased in and out, and
    // stops on the last one. With a callback, it runs once (with null) after
    // the spin, also over no items, and the counter may show values.
    void wheelItems(float duration, const std::vector<WheelSelectItemInfo>& items);
    void wheelItems(float duration, const std::vector<WheelSelectItemInfo>& items, const Callback& callback);
    // Stops the spin where it is; its callback never runs.
    void stopWheelItems();
    bool isSpinning() const;
    // Segment 1 at `percent`, segment 2 half a turn behind.
    void setSegmentsPositionPercent(double percent);
    // The entering segment becomes segment 1, drawn below the new entering one.
    void swapSegments();
    void setSegment1MotionBlurWidth(float width);
    void setSegment2MotionBlurWidth(float width);
    // "n%", or "0%" while the wheel was never spun with a callback.
    void flipCompatibilityValue(int value);
    // Back to rest with empty panels and an empty counter.
    void clear();

    WheelSelectSegment* getSegment1() const { return segment1; }
    WheelSelectSegment* getSegment2() const { return segment2; }
    FlipScore* getCompatibilityScore() const { return compatibilityScore; }
    bool getWasSpun() const { return wasSpun; }
    // The avatar frame of the current item, and where it stands in world space.
    AvatarFrame* getAvatarFrame() const;
    engine::Vec2 getAvatarFrameGlobalPosition() const;
    void setOpacityOfAvatar(uint8_t opacity);

    // The caption under the counter; the matching screen writes its text.
    engine::Label* compatibilityLabel = nullptr;

protected:
    WheelSelect() = default;

private:
    engine::Sprite* window = nullptr;
    WheelSelectSegment* segment1 = nullptr;
    WheelSelectSegment* segment2 = nullptr;
    FlipScore* compatibilityScore = nullptr;
    bool wasSpun = false;
};

}  // namespace zv
