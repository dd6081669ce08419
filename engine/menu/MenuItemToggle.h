#pragma once

#include "engine/menu/MenuItem.h"

#include <cstdarg>
#include <vector>

namespace engine {

// A menu item that steps through sub-items: activation shows the next one
// (round to the first) and then calls the callback. Only the current
// sub-item is a child; it sits at the centre and gives the toggle its size.
// Selection and enabling pass on to the sub-items.
class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* createWithCallback(const MenuCallback& callback, const std::vector<MenuItem*>& items);
    // Items up to a null one.
    static MenuItemToggle* createWithCallback(const MenuCallback& callback, MenuItem* item, ...);
    static MenuItemToggle* create(MenuItem* item);

    using MenuItem::initWithCallback;
    bool initWithCallback(const MenuCallback& callback, const std::vector<MenuItem*>& items);

    void addSubItem(MenuItem* item);
    const std::vector<MenuItem*>& getSubItems() const { return subItems_; }
    // An index out of range is ignored.
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return selectedIndex_; }
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemToggle() = default;
    ~MenuItemToggle() override;

private:
    std::vector<MenuItem*> subItems_;  // retained
    unsigned selectedIndex_ = 0;
    MenuItem* shown_ = nullptr;
};

}  // namespace engine
