/*
 * Cycles through a list of menu items, attaching one at a time as the visible child. The list
 * holds its own reference to each item, so those detached from the node tree stay alive until the
 * toggle is destroyed. setSelectedIndex does the swapping for both setup and activation.
 */
#include "engine/menu/MenuItemToggle.h"

namespace engine {

MenuItemToggle* MenuItemToggle::createWithCallback(const MenuCallback& callback,
                                                   const std::vector<MenuItem*>& items) {
    auto* toggle = new (std::nothrow) MenuItemToggle();
    return finishCreate(toggle, toggle && toggle->initWithCallback(callback, items));
}

MenuItemToggle* MenuItemToggle::createWithCallback(const MenuCallback& callback, MenuItem* item, ...) {
    std::vector<MenuItem*> items;
    va_list args;
    va_start(args, item);
    // The argument list must end with a null MenuItem pointer, since nothing else stops the loop.
    // A null first item gives an empty toggle.
    for (MenuItem* next = item; next; next = va_arg(args, MenuItem*)) items.push_back(next);
    va_end(args);
    return createWithCallback(callback, items);
}

MenuItemToggle* MenuItemToggle::create(MenuItem* item) {
    std::vector<MenuItem*> items;
    if (item) items.push_back(item);
    return createWithCallback(MenuCallback(), items);
}

MenuItemToggle::~MenuItemToggle() {
    for (MenuItem* item : subItems_) item->release();
}

bool MenuItemToggle::initWithCallback(const MenuCallback& callback, const std::vector<MenuItem*>& items) {
    if (!MenuItem::initWithCallback(callback)) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    for (MenuItem* item : items) addSubItem(item);
    selectedIndex_ = 0;
    // Index 0 is already current, but shown_ is still null, so the call goes through and attaches
    // the first item. With no items it does nothing.
    setSelectedIndex(0);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    item->retain();
    subItems_.push_back(item);
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    // The bounds check covers an empty toggle, where index 0 has no item.
    return selectedIndex_ < subItems_.size() ? subItems_[selectedIndex_] : nullptr;
}

void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (index >= subItems_.size()) return;
    if (index == selectedIndex_ && shown_) return;
    selectedIndex_ = index;
    // Removed without cleanup, because the item may be shown again.
    if (shown_) removeChild(shown_, false);
    shown_ = subItems_[index];
    addChild(shown_);
    const Size size = shown_->getContentSize();
    setContentSize(size);
    // The centre of the new size: an item of 100 by 40 sits at (50, 20).
    shown_->setPosition(Vec2(size.width / 2, size.height / 2));
}

void MenuItemToggle::activate() {
    if (!isEnabled()) return;
    // With three items, index 2 goes to (2 + 1) % 3 = 0. The step comes before the base call, so
    // the callback already sees the new index.
    if (!subItems_.empty()) setSelectedIndex((selectedIndex_ + 1) % static_cast<unsigned>(subItems_.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    if (enabled == isEnabled()) return;
    MenuItem::setEnabled(enabled);
    // Hidden items are updated too, so whichever is shown next has the right state.
    for (MenuItem* item : subItems_) item->setEnabled(enabled);
}

}  // namespace engine
