#include "quizscreens/WheelSelectSegment.h"

#include "engine/base/Create.h"
#include "ui/AvatarFrame.h"

#include <new>

namespace zv {

WheelSelectSegment* WheelSelectSegment::create() {
    auto* segment = new (std::nothrow) WheelSelectSegment();
    return engine::finishCreate(segment, segment && segment->init());
}

bool WheelSelectSegment::init() {
    if (!engine::Node::init()) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    widget = WheelSelectSegmentWidget::create();
    if (!widget) return false;
    setContentSize(widget->getContentSize());
    return true;
}

engine::Vec2 WheelSelectSegment::getAvatarFrameGlobalPosition() {
    const engine::Size size = widget->getContentSize();
    // Briefly where the segment's picture lies when upright.
    widget->setPosition(-size.width / 2, -size.height / 2);
    addChild(widget.get());
    const engine::Vec2 position = widget->getAvatarFrameGlobalPosition();
    widget->removeFromParentAndCleanup(true);
    widget->setPosition(0, 0);
    return position;
}

void WheelSelectSegment::setOpacityOfAvatar(uint8_t opacity) { widget->getAvatarFrame()->setOpacityOfFrame(opacity); }

void WheelSelectSegment::clear() { widget->clear(); }

}  // namespace zv
