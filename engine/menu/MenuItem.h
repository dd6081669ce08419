#pragma once

#include "engine/scene/Node.h"

#include <functional>

namespace engine {

// Called with the item when a menu item is activated.
using MenuCallback = std::function<void(Ref*)>;

// Something a Menu can press. The menu selects an item when a finger goes
// down on it, unselects it when the finger leaves it or lifts, and
// activates it when the finger lifts on it. A disabled item is passed over
// by the menu and its activation calls nothing. The anchor is (0.5, 0.5).
class MenuItem : public Node {
public:
    static MenuItem* create();
    static MenuItem* create(const MenuCallback& callback);

    bool init() override;
    bool initWithCallback(const MenuCallback& callback);

    // Calls the callback with this item when the item is enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    void setCallback(const MenuCallback& callback) { callback_ = callback; }

    // The item's rectangle in its parent's space, ignoring scale and rotation.
    Rect rect() const;

protected:
    MenuItem() = default;

private:
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace engine
