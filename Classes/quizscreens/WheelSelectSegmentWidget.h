#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace zv {

class AvatarFrame;

// One panel of the opponent wheel: the panel picture with an avatar frame
// on it. It stays out of the scene; its segment shows it.
class WheelSelectSegmentWidget : public engine::Node {
public:
    static WheelSelectSegmentWidget* create();
    bool init() override;

    AvatarFrame* getAvatarFrame() const { return avatarFrame; }
    // The avatar frame's position in world space.
    engine::Vec2 getAvatarFrameGlobalPosition() const;
    // An empty, transparent frame.
    void clear();

protected:
    WheelSelectSegmentWidget() = default;

private:
    engine::Sprite* panel = nullptr;
    AvatarFrame* avatarFrame = nullptr;
};

}  // namespace zv
