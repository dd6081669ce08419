/*
 * Wraps an inner image button in a menu and passes its touches on to callbacks that receive the
 * wrapper instead. The pictures given at creation set the wrapper's size, while the icon is a
 * separate child that setImage replaces. Set the shift before setImage and the scale after it,
 * since each new icon is a fresh sprite.
 */
#include "ui/buttons/BookmarkButton.h"

#include "core/log/ZVLog.h"
#include "ui/ImageButton.h"

#include "engine/base/Create.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Sprite.h"

#include <new>

namespace zv {

BookmarkButton* BookmarkButton::create() {
    BookmarkButton* button = create("powerup-button.png", "powerup-button.png", "powerup-button.png");
    if (button) button->setShadowShift(engine::Vec2(-0.04f, 0.04f));
    return button;
}

BookmarkButton* BookmarkButton::create(const std::string& normal, const std::string& pressed,
                                       const std::string& disabled) {
    auto* button = new (std::nothrow) BookmarkButton();
    return engine::finishCreate(button, button && button->initWithImages(normal, pressed, disabled));
}

bool BookmarkButton::initWithImages(const std::string& normal, const std::string& pressed,
                                    const std::string& disabled) {
    if (!Node::init()) return false;
    imageButton = ImageButton::create();
    if (!imageButton) return false;
    auto sprite = [](const std::string& file) {
        engine::Sprite* s = engine::Sprite::create(file);
        if (!s) ZV_LOG("--- bookmark button: no picture %s", file.c_str());
        // An empty sprite stands in for a missing picture, so one bad file does not stop the
        // button from being built.
        return s ? s : engine::Sprite::create();
    };
    imageButton->setNormalImage(sprite(normal));
    imageButton->setSelectedImage(sprite(pressed));
    imageButton->setDisabledImage(sprite(disabled));
    imageButton->setTouchDownCallback([this](engine::Ref*) {
        if (touchDown) {
            // The copy keeps the running function alive if the callback replaces or clears
            // touchDown.
            const TouchCallback callback = touchDown;
            callback(this);
        }
    });
    imageButton->setTouchUpCallback([this](engine::Ref*) {
        if (touchUp) {
            const TouchCallback callback = touchUp;
            callback(this);
        }
    });
    // The plain menu: hit-tested by the button's content size.
    engine::Menu* menu = engine::Menu::create(imageButton, nullptr);
    if (!menu) return false;
    const engine::Size size = imageButton->getContentSize();
    setContentSize(size);
    menu->setPosition(engine::Vec2(0, 0));
    imageButton->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    addChild(menu);
    return true;
}

void BookmarkButton::setImage(const std::string& file) {
    if (icon) {
        // The old icon goes before the new one is loaded, so after a failed load there is no icon
        // and setImageScale does nothing.
        icon->removeFromParentAndCleanup(true);
        icon = nullptr;
    }
    icon = engine::Sprite::create(file);
    if (!icon) {
        ZV_LOG("--- bookmark button: no icon %s", file.c_str());
        return;
    }
    const engine::Size size = imageButton->getContentSize();
    // The shift is a fraction of the button's size: (-0.04, 0.04) on a 100x100 button puts the
    // icon at (46, 54).
    icon->setPosition(engine::Vec2((shadowShift.x + 0.5f) * size.width, (shadowShift.y + 0.5f) * size.height));
    addChild(icon);
}

void BookmarkButton::setImageScale(float scale) {
    if (icon) icon->setScale(scale);
}

void BookmarkButton::setFlippedHorizontally(bool flipped) { imageButton->setScaleX(flipped ? -1.0f : 1.0f); }

void BookmarkButton::setEnabled(bool enabled) { imageButton->setEnabled(enabled); }

}  // namespace zv
