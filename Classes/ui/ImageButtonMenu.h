#pragma once

#include "ui/MenuScrollViewAware.h"

namespace zv {

// The menu of image buttons: finds the touched item from the topmost child
// down and honours an ImageButton's own touch area.
class ImageButtonMenu : public MenuScrollViewAware {
public:
    // Items up to a null one; the first may be null for an empty menu.
    static ImageButtonMenu* create(engine::MenuItem* item, ...);
    static ImageButtonMenu* createWithItems(engine::MenuItem* firstItem, va_list args);
    static ImageButtonMenu* createWithArray(const std::vector<engine::MenuItem*>& items);

    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

protected:
    ImageButtonMenu() = default;

    engine::MenuItem* getItemForTouch(engine::Touch* touch, const engine::Camera* camera) override;
};

}  // namespace zv
