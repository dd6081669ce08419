#pragma once

#include "engine/scene/Layer.h"

#include <cstdarg>
#include <vector>

namespace engine {

class Camera;
class EventListenerTouchOneByOne;
class MenuItem;

// A layer of menu items that turns touches into selections and activations.
// It ignores its anchor and stands at the centre of the screen unless
// placed; items are placed around that origin.
//
// Touches, one at a time (the menu swallows the touches it takes):
//   - began: only while the menu is waiting, enabled and visible with every
//     ancestor visible; the item under the finger (getItemForTouch) is
//     selected and the menu tracks the touch; no item, no touch;
//   - moved: the item under the finger replaces the selected one (the old
//     one is unselected, the new one selected; none is possible);
//   - ended: the selected item, if any, is unselected and then activated;
//     the menu waits again;
//   - cancelled: the selected item is unselected; the menu waits again.
// Leaving the scene while tracking unselects the item.
class Menu : public Layer {
public:
    enum class State { WAITING, TRACKING_TOUCH };

    static constexpr float kDefaultPadding = 5;

    ENGINE_CREATE_FUNC(Menu)
    // Items up to a null one; the first may be null for an empty menu.
    static Menu* create(MenuItem* item, ...);
    static Menu* createWithItems(MenuItem* firstItem, va_list args);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item);

    bool init() override;
    virtual bool initWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    State getState() const { return state_; }
    MenuItem* getSelectedItem() const { return selectedItem_; }

    // Stacks the items top to bottom (or left to right) around the origin,
    // `padding` apart, by their scaled content sizes.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
    void alignItemsHorizontallyWithPadding(float padding);

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    using Layer::removeChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void onExit() override;

protected:
    Menu() = default;
    ~Menu() override;

    // The item under the touch: the children from the last to the first,
    // menu items only, visible and enabled, whose content rectangle (in the
    // item's own space) holds the touch's location; null when none does.
    virtual MenuItem* getItemForTouch(Touch* touch, const Camera* camera);
    // Whether the menu and all its ancestors are visible.
    bool isVisibleOnScreen() const;

    State state_ = State::WAITING;
    MenuItem* selectedItem_ = nullptr;
    const Camera* selectedWithCamera_ = nullptr;
    bool enabled_ = true;

private:
    EventListenerTouchOneByOne* touchListener_ = nullptr;  // retained
};

}  // namespace engine
