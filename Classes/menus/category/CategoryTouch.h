#pragma once

#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
}  // namespace engine

namespace zv {

class CategoryScreenView;
class SubcategoryWidget;

// A transparent layer over the category screen that takes every touch in
// the list and routes it: a touch that starts on a slider's ball drags that
// slider, a tap (less than 5 points of vertical travel, the list not
// gliding) toggles a fold button or jumps a slider, anything else scrolls.
class CategoryTouch : public engine::Layer {
public:
    static constexpr float kTapTravel = 5;
    static CategoryTouch* create();
    bool init() override;

    void setView(CategoryScreenView* screen) { view = screen; }
    // Replaces the layer's listener with a fresh one.
    void createTouchListener();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    SubcategoryWidget* getGrabbedSlider() const { return grabbedSlider; }

protected:
    CategoryTouch() = default;

private:
    bool inScrollView(const engine::Vec2& worldPoint) const;

    bool glidingAtStart = false;
    float movedDistance = 0;
    engine::Vec2 startLocation;
    SubcategoryWidget* grabbedSlider = nullptr;
    bool swallowTouches = true;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;  // owned by the dispatcher
    CategoryScreenView* view = nullptr;
};

}  // namespace zv
