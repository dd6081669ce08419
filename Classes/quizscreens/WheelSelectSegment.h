#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "quizscreens/WheelSelectSegmentWidget.h"
#include "quizscreens/matching/WheelSelectItemInfo.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace zv {

// One turning segment of the opponent wheel: a sprite of its widget's
// rendered picture, turning about a point far below it.
class WheelSelectSegment : public engine::Node {
public:
    static WheelSelectSegment* create();
    bool init() override;

    // 0.5 stands upright, 1.0 is turned out to the right, 0 out to the left.
    void setSegmentRotationInPercent(double percent);
    void setSegmentRotation(float angle) { widget->setRotation(angle); }
    float getSegmentRotation() const { return widget->getRotation(); }
    // Renders the shown item again with another blur.
    void setSegmentMotionBlurWidth(float width);
    // Shows one item with the blur of `blurWidth` texels.
    void setSegmentData(const WheelSelectItemInfo& item, float blurWidth);

    WheelSelectSegmentWidget* getWidget() const { return widget.get(); }
    engine::Sprite* getSegmentSprite() const { return segmentSprite; }
    // Where the widget's avatar frame stands, in world space, when the
    // segment is upright.
    engine::Vec2 getAvatarFrameGlobalPosition();
    // The avatar frame's border, level and picture; the nickname stays.
    void setOpacityOfAvatar(uint8_t opacity);
    void clear();

    static constexpr double kTurnDegrees = 26.8;

protected:
    WheelSelectSegment() = default;

private:
    engine::RefPtr<WheelSelectSegmentWidget> widget;
    engine::Sprite* segmentSprite = nullptr;
};

}  // namespace zv
