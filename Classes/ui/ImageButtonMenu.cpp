/*
 * Builds a menu from a list of items and decides which of them a touch hits. All create methods
 * end in createWithArray, and the hit test widens or narrows an item's area when it is an
 * ImageButton with a touch area of its own.
 */
#include "ui/ImageButtonMenu.h"

#include "ui/ImageButton.h"

#include "engine/app/Camera.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"

#include <new>

namespace zv {

ImageButtonMenu* ImageButtonMenu::create(engine::MenuItem* item, ...) {
    va_list args;
    va_start(args, item);
    ImageButtonMenu* menu = createWithItems(item, args);
    va_end(args);
    return menu;
}

ImageButtonMenu* ImageButtonMenu::createWithItems(engine::MenuItem* firstItem, va_list args) {
    return createWithArray(gather(firstItem, args));
}

ImageButtonMenu* ImageButtonMenu::createWithArray(const std::vector<engine::MenuItem*>& items) {
    // Holds a reference to the items until the function returns, even when building the menu
    // fails.
    std::vector<engine::RefPtr<engine::MenuItem>> held(items.begin(), items.end());
    auto* menu = new (std::nothrow) ImageButtonMenu();
    return engine::finishCreate(menu, menu && menu->initWithArray(items));
}

engine::MenuItem* ImageButtonMenu::getItemForTouch(engine::Touch* touch, const engine::Camera* camera) {
    if (!touch) return nullptr;
    const engine::Vec2 location = touch->getLocation();
    // Brings the children into drawing order, so that walking them backwards meets the topmost
    // first. Hidden and disabled items are passed over, and the touch can reach an item beneath
    // them.
    sortAllChildren();
    const std::vector<engine::Node*>& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<engine::MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        const engine::Size content = item->getContentSize();
        engine::Rect area(engine::Vec2(0, 0), content);
        if (auto* button = dynamic_cast<ImageButton*>(item)) {
            const engine::Size touchArea = button->getTouchArea();
            if (touchArea.width != 0 && touchArea.height != 0) {
                // A 140 x 80 area on a 100 x 40 item starts at (-20, -20) and reaches 20 beyond
                // every edge.
                area = engine::Rect((content.width - touchArea.width) / 2, (content.height - touchArea.height) / 2,
                                    touchArea.width, touchArea.height);
            }
        }
        if (engine::Camera::isScreenPointInRect(location, camera, item->getWorldToNodeTransform(), area, nullptr))
            return item;
    }
    return nullptr;
}

void ImageButtonMenu::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (state_ != State::TRACKING_TOUCH) engine::log("ImageButtonMenu::onTouchEnded: no touch is tracked");
    Menu::onTouchEnded(touch, event);
}

}  // namespace zv
