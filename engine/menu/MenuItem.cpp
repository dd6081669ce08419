/*
 * Keeps an item's callback and its enabled and selected flags; activation depends on the enabled
 * flag and the callback, not on being selected.
 */
#include "engine/menu/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create() { return create(MenuCallback()); }

MenuItem* MenuItem::create(const MenuCallback& callback) {
    auto* item = new (std::nothrow) MenuItem();
    return finishCreate(item, item && item->initWithCallback(callback));
}

bool MenuItem::init() { return initWithCallback(MenuCallback()); }

bool MenuItem::initWithCallback(const MenuCallback& callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = callback;
    enabled_ = true;
    selected_ = false;
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may drop the last other reference to this item.
    retain();
    // The call goes through a copy, so the callback may replace callback_ through setCallback
    // while it is running.
    const MenuCallback callback = callback_;
    callback(this);
    release();
}

void MenuItem::selected() { selected_ = true; }

void MenuItem::unselected() { selected_ = false; }

void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

Rect MenuItem::rect() const {
    const Size& size = getContentSize();
    // The position is where the anchor lies: a 40 by 20 item at (100, 50) with its anchor at (20,
    // 10) starts at (80, 40).
    const Vec2 anchor = getAnchorPointInPoints();
    return Rect(getPosition().x - anchor.x, getPosition().y - anchor.y, size.width, size.height);
}

}  // namespace engine
