/*
 * Turns an avatar panel as a flat picture about a far pivot. The panel widget is drawn into a
 * texture that the sprite shows, so a change to the widget becomes visible only when
 * setSegmentMotionBlurWidth draws it again; setSegmentData, setOpacityOfAvatar and clear therefore
 * end with that call.
 */
#include "quizscreens/WheelSelectSegment.h"

#include "engine/base/Create.h"
#include "engine/scene/Sprite.h"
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
    const engine::Size size = widget->getContentSize();
    segmentSprite = engine::Sprite::createWithTexture(widget->renderToTexture(0));
    if (!segmentSprite) return false;
    // Turns about a point 2.85 panel heights below the picture's centre.
    segmentSprite->setPosition(0, -2.85f * size.height);
    segmentSprite->setRotation(0);
    // With a panel 100 high the sprite stands at -285 and its anchor lies 235 below the picture,
    // so the picture spans -50 to 50, centred on this node's origin.
    segmentSprite->setAnchorPoint(engine::Vec2(0.5f, -2.35f));
    // The rendered texture is upside down; the flip sets it upright.
    segmentSprite->setFlippedY(true);
    addChild(segmentSprite);
    setContentSize(size);
    return true;
}

// 0.5 gives no rotation, 0 half of kTurnDegrees to the left, 1 as much to the right.
void WheelSelectSegment::setSegmentRotationInPercent(double percent) {
    segmentSprite->setRotation(static_cast<float>((percent - 0.5) * kTurnDegrees));
}

void WheelSelectSegment::setSegmentMotionBlurWidth(float width) { segmentSprite->setTexture(widget->renderToTexture(width)); }

void WheelSelectSegment::setSegmentData(const WheelSelectItemInfo& item, float blurWidth) {
    AvatarFrame* frame = widget->getAvatarFrame();
    // An item without picture shows none, not the one of the item before.
    if (item.image.empty()) frame->clear();
    frame->setLevel(item.level);
    if (item.level.empty()) {
        frame->setBorderImage("user-border.png");
        frame->setScale(1.8f);
    } else {
        frame->setBorderImage("user-border-wood.png");
        frame->setScale(1.2f);
    }
    frame->setOpacity(255);
    frame->setAvatar(item.image);
    frame->setNickname(item.nickname);
    setSegmentMotionBlurWidth(blurWidth);
}

engine::Vec2 WheelSelectSegment::getAvatarFrameGlobalPosition() {
    const engine::Size size = widget->getContentSize();
    // Briefly where the segment's picture lies when upright.
    widget->setPosition(-size.width / 2, -size.height / 2);
    // The widget needs this node as parent for a moment to have a place in world space; the
    // sprite's rotation does not count.
    addChild(widget.get());
    const engine::Vec2 position = widget->getAvatarFrameGlobalPosition();
    widget->removeFromParentAndCleanup(true);
    widget->setPosition(0, 0);
    return position;
}

void WheelSelectSegment::setOpacityOfAvatar(uint8_t opacity) {
    widget->getAvatarFrame()->setOpacityOfFrame(opacity);
    setSegmentMotionBlurWidth(0);
}

void WheelSelectSegment::clear() {
    widget->clear();
    setSegmentMotionBlurWidth(0);
}

}  // namespace zv
