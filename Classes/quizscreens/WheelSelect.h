#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace zv {

class AvatarFrame;
class WheelSelectSegment;

// The opponent wheel of the matching screen: a window in which segments of
// avatar panels turn and stop on the chosen opponent. This holds the window
// and the two segments with their avatar frames; the spin and the counter
// come with the matching screen.
class WheelSelect : public engine::Node {
public:
    static WheelSelect* create();
    bool init() override;

    WheelSelectSegment* getSegment1() const { return segment1; }
    WheelSelectSegment* getSegment2() const { return segment2; }
    // The avatar frame of the current item, and where it stands in world space.
    AvatarFrame* getAvatarFrame() const;
    engine::Vec2 getAvatarFrameGlobalPosition() const;
    void setOpacityOfAvatar(uint8_t opacity);

protected:
    WheelSelect() = default;

private:
    engine::Sprite* window = nullptr;
    WheelSelectSegment* segment1 = nullptr;
    WheelSelectSegment* segment2 = nullptr;
};

}  // namespace zv
