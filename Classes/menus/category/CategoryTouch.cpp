/*
 * Turns a touch on the category list into a slider drag, a tap or a scroll. onTouchBegan decides
 * whether the touch counts and whether it hit a slider's ball, onTouchMoved sends the travel to
 * that slider or to the scroll view, and onTouchEnded tests for a tap. The state between these
 * calls is in `grabbedSlider`, `movedDistance` and `glidingAtStart`. Without a view set, touches
 * are refused.
 */
#include "menus/category/CategoryTouch.h"

#include "menus/CategoryScreenView.h"
#include "menus/category/CategoryWidget.h"
#include "menus/category/SubcategoryWidget.h"
#include "ui/scroll/ScrollView.h"

#include "engine/app/Director.h"
#include "engine/base/Create.h"
#include "engine/input/Event.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"

#include <cmath>

namespace zv {

CategoryTouch* CategoryTouch::create() {
    auto* layer = new (std::nothrow) CategoryTouch();
    return engine::finishCreate(layer, layer && layer->init());
}

bool CategoryTouch::init() { return Layer::init(); }

void CategoryTouch::createTouchListener() {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Otherwise the old listener would stay registered beside the new one.
    if (touchListener) dispatcher->removeEventListener(touchListener);
    touchListener = engine::EventListenerTouchOneByOne::create();
    if (!touchListener) return;
    touchListener->setSwallowTouches(swallowTouches);
    touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    touchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener, this);
}

bool CategoryTouch::inScrollView(const engine::Vec2& worldPoint) const {
    ScrollView* scroll = view ? view->getScrollView() : nullptr;
    if (!scroll || !scroll->getParent()) return false;
    // A bounding box is in the parent's coordinates, so the point is converted to the parent's
    // space, not the scroll view's own.
    return scroll->getBoundingBox().containsPoint(scroll->getParent()->convertToNodeSpace(worldPoint));
}

bool CategoryTouch::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    glidingAtStart = false;
    startLocation = touch->getLocation();
    grabbedSlider = nullptr;
    // Passing this test also proves that `view` and its scroll view are not null, which the lines
    // below rely on.
    if (!inScrollView(startLocation)) return false;
    movedDistance = 0;
    ScrollView* scroll = view->getScrollView();
    // Read before the scroll view is given the touch, which may change its motion.
    if (std::fabs(scroll->getScrollDistance().y) > 1) glidingAtStart = true;
    float unused = 0;
    for (CategoryWidget* row : view->getCategories()) {
        // This is more than a query: it also toggles a fold button under the finger.
        grabbedSlider = row->getTouchedSlider(touch, unused);
        if (grabbedSlider) break;
    }
    scroll->onTouchBegan(touch, event);
    if (event) event->stopPropagation();
    return true;
}

void CategoryTouch::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    // Adds up travel in both directions: 3 points up and 3 back make 6, which is no longer a tap.
    // Sideways travel does not count.
    movedDistance += std::fabs(touch->getLocation().y - touch->getPreviousLocation().y);
    if (grabbedSlider)
        grabbedSlider->touchMove(touch);
    else if (ScrollView* scroll = view ? view->getScrollView() : nullptr)
        scroll->onTouchMoved(touch, event);
}

void CategoryTouch::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (view && movedDistance < kTapTravel && !glidingAtStart && inScrollView(touch->getLocation())) {
        for (CategoryWidget* row : view->getCategories())
            if (row->isTouched(touch)) break;
    }
    grabbedSlider = nullptr;
    // The scroll view got the start of this touch, so it gets the end too, even after a slider
    // drag.
    if (ScrollView* scroll = view ? view->getScrollView() : nullptr) scroll->onTouchEnded(touch, event);
}

void CategoryTouch::onTouchCancelled(engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); }

}  // namespace zv
