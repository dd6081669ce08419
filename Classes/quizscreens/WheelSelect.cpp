#include "quizscreens/WheelSelect.h"

#include "engine/base/Create.h"
#include "engine/scene/Sprite.h"
#include "quizscreens/WheelSelectSegment.h"

#include <new>

namespace zv {

WheelSelect* WheelSelect::create() {
    auto* wheel = new (std::nothrow) WheelSelect();
    return engine::finishCreate(wheel, wheel && wheel->init());
}

bool WheelSelect::init() {
    if (!engine::Node::init()) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    window = engine::Sprite::create("searching-window.png");
    if (!window) return false;
    const engine::Size size = window->getContentSize();
    setContentSize(size);
    window->setPosition(0.5f * size.width, 0.5f * size.height);
    addChild(window, 3);

    segment2 = WheelSelectSegment::create();
    segment1 = WheelSelectSegment::create();
    if (!segment1 || !segment2) return false;
    for (WheelSelectSegment* segment : {segment2, segment1}) {
        segment->setPosition(0.45f * size.width, 0.52f * size.height);
        addChild(segment, segment == segment2 ? 2 : 1);
    }
    return true;
}

AvatarFrame* WheelSelect::getAvatarFrame() const { return segment1->getWidget()->getAvatarFrame(); }

engine::Vec2 WheelSelect::getAvatarFrameGlobalPosition() const { return segment1->getAvatarFrameGlobalPosition(); }

void WheelSelect::setOpacityOfAvatar(uint8_t opacity) { segment1->setOpacityOfAvatar(opacity); }

}  // namespace zv
