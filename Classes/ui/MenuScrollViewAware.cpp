/*
 * Makes menus that ignore touches starting outside a scroll view's window. The variadic forms
 * gather their items into a vector and share the array form. With no scroll view set, touches go
 * straight to the base menu.
 */
#include "ui/MenuScrollViewAware.h"

#include "engine/menu/MenuItem.h"
#include "engine/input/Touch.h"

#include <new>

namespace zv {

std::vector<engine::MenuItem*> MenuScrollViewAware::gather(engine::MenuItem* firstItem, va_list args) {
    std::vector<engine::MenuItem*> items;
    // The caller must end the list with a null pointer, since that alone stops the reading of
    // arguments. A null first item gives an empty vector without touching args.
    for (engine::MenuItem* item = firstItem; item; item = va_arg(args, engine::MenuItem*)) items.push_back(item);
    return items;
}

MenuScrollViewAware* MenuScrollViewAware::create(engine::MenuItem* item, ...) {
    va_list args;
    va_start(args, item);
    MenuScrollViewAware* menu = createWithItems(item, args);
    va_end(args);
    return menu;
}

MenuScrollViewAware* MenuScrollViewAware::createWithItems(engine::MenuItem* firstItem, va_list args) {
    return createWithArray(gather(firstItem, args));
}

MenuScrollViewAware* MenuScrollViewAware::createWithArray(const std::vector<engine::MenuItem*>& items) {
    // Each item is held while the menu is made.
    std::vector<engine::RefPtr<engine::MenuItem>> held(items.begin(), items.end());
    auto* menu = new (std::nothrow) MenuScrollViewAware();
    return engine::finishCreate(menu, menu && menu->initWithArray(items));
}

bool MenuScrollViewAware::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (scrollView_ && touch) {
        engine::Node* parent = scrollView_->getParent();
        // The bounding box is in the parent's coordinates, so the touch is converted to that space
        // before the test. Without a parent the touch location is used as it is.
        const engine::Vec2 point = parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
        if (!scrollView_->getBoundingBox().containsPoint(point)) return false;
    }
    return Menu::onTouchBegan(touch, event);
}

}  // namespace zv
