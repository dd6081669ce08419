#pragma once

#include "engine/menu/Menu.h"

#include <cstdarg>
#include <vector>

namespace zv {

// A menu inside a scroll view: once told the scroll view (any node whose
// bounding box is its visible window), it refuses touches that begin
// outside that window, so a button scrolled out of sight under the clipping
// cannot be pressed.
class MenuScrollViewAware : public engine::Menu {
public:
    // Items up to a null one; the first may be null for an empty menu.
    static MenuScrollViewAware* create(engine::MenuItem* item, ...);
    static MenuScrollViewAware* createWithItems(engine::MenuItem* firstItem, va_list args);
    static MenuScrollViewAware* createWithArray(const std::vector<engine::MenuItem*>& items);

    // Not owned; null forgets it.
    void setScrollView(engine::Node* scrollView) { scrollView_ = scrollView; }
    engine::Node* getScrollView() const { return scrollView_; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

protected:
    MenuScrollViewAware() = default;

    // Gathers the items of an argument list up to a null one.
    static std::vector<engine::MenuItem*> gather(engine::MenuItem* firstItem, va_list args);

private:
    engine::Node* scrollView_ = nullptr;
};

}  // namespace zv
