#include "quizscreens/PlayerPanel.h"

#include "engine/base/Create.h"
#include "engine/app/Director.h"
#include "ui/AvatarFrame.h"

#include <new>

namespace zv {

PlayerPanel* PlayerPanel::create(int side) {
    auto* panel = new (std::nothrow) PlayerPanel();
    return engine::finishCreate(panel, panel && panel->init(side));
}

bool PlayerPanel::init(int panelSide) {
    if (!engine::Node::init()) return false;
    side = panelSide;
    avatarFrame = AvatarFrame::create();
    if (!avatarFrame) return false;
    avatarFrame->setGlobalZOrder(2);
    addChild(avatarFrame);
    setContentSize(avatarFrame->getContentSize());
    return true;
}

void PlayerPanel::setSize(const engine::Size& size) {
    setContentSize(size);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Size frame = avatarFrame->getContentSize();
    if (frame.height <= 0) return;
    const float a = 0.105f * visible.height / frame.height;
    avatarFrame->setScale(a);
    const float x = side == 1 ? 0.5f * a * frame.width : size.width - 0.5f * a * frame.width;
    avatarFrame->setPosition(x, 0.05f * size.height + 0.5f * a * frame.height);
}

void PlayerPanel::setAvatar(const std::string& path) { avatarFrame->setAvatar(path); }

void PlayerPanel::setLevel(const std::string& text) { avatarFrame->setLevel(text); }

engine::Vec2 PlayerPanel::getAvatarFrameGlobalPosition() const {
    return convertToWorldSpace(avatarFrame->getPosition());
}

void PlayerPanel::copyTo(PlayerPanel* other) const {
    if (!other) return;
    other->setAvatar(avatarFrame->getAvatar());
    other->setLevel(avatarFrame->getLevel());
}

}  // namespace zv
