#pragma once

#include "engine/scene/Node.h"
#include "engine/base/Ref.h"
#include "quizscreens/WheelSelectSegmentWidget.h"

namespace zv {

// One turning segment of the opponent wheel, showing its widget.
class WheelSelectSegment : public engine::Node {
public:
    static WheelSelectSegment* create();
    bool init() override;

    WheelSelectSegmentWidget* getWidget() const { return widget.get(); }
    // Where the widget's avatar frame stands, in world space, when the
    // segment is upright.
    engine::Vec2 getAvatarFrameGlobalPosition();
    // The opacity of the avatar shown on this segment.
    void setOpacityOfAvatar(uint8_t opacity);
    void clear();

protected:
    WheelSelectSegment() = default;

private:
    engine::RefPtr<WheelSelectSegmentWidget> widget;
};

}  // namespace zv
