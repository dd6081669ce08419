/*
 * Turns the menu item's selected and activate calls into a touch-down and a touch-up callback.
 * Each selected call rearms the touch-up, and the first activate after it uses it up.
 */
#include "ui/ImageButton.h"

#include <new>

namespace zv {

ImageButton* ImageButton::create() {
    auto* button = new (std::nothrow) ImageButton();
    return engine::finishCreate(button, button && button->init());
}

bool ImageButton::init() {
    return initWithNormalImage(std::string(), std::string(), std::string(), engine::MenuCallback());
}

void ImageButton::selected() {
    activated_ = false;
    if (touchDown_) {
        // A copy, so the callback may replace touchDown_ while it runs.
        const TouchCallback callback = touchDown_;
        callback(this);
    }
    MenuItemImage::selected();
}

void ImageButton::unselected() { MenuItemImage::unselected(); }

void ImageButton::activate() {
    TouchCallback callback;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!activated_) callback = touchUp_;
        activated_ = true;
    }
    // Outside the lock: the callback may press the button again.
    if (callback) callback(this);
    MenuItemImage::activate();
}

}  // namespace zv
