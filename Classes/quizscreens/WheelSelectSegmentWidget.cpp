#include "quizscreens/WheelSelectSegmentWidget.h"

#include "engine/base/Create.h"
#include "engine/scene/Sprite.h"
#include "ui/AvatarFrame.h"

#include <new>

namespace zv {

WheelSelectSegmentWidget* WheelSelectSegmentWidget::create() {
    auto* widget = new (std::nothrow) WheelSelectSegmentWidget();
    return engine::finishCreate(widget, widget && widget->init());
}

bool WheelSelectSegmentWidget::init() {
    if (!engine::Node::init()) return false;
    panel = engine::Sprite::create("searching-avatar-panel.png");
    if (!panel) return false;
    const engine::Size size = panel->getContentSize();
    setContentSize(size);
    panel->setPosition(size.width / 2, size.height / 2);
    addChild(panel);

    avatarFrame = AvatarFrame::create("user-border-wood.png");
    if (!avatarFrame) return false;
    avatarFrame->setNickname("Nickname");
    avatarFrame->setLevel("23");
    avatarFrame->setOpacity(0);
    avatarFrame->setPosition(0.5f * size.width, 0.625f * size.height);
    avatarFrame->setScale(1.25f);
    addChild(avatarFrame);
    return true;
}

engine::Vec2 WheelSelectSegmentWidget::getAvatarFrameGlobalPosition() const {
    return convertToWorldSpace(avatarFrame->getPosition());
}

void WheelSelectSegmentWidget::clear() {
    avatarFrame->clear();
    avatarFrame->setOpacity(0);
}

}  // namespace zv
