/*
 * Builds the input lock's layer and binds a touch listener to it. The listener has scene-graph
 * priority on the layer, so it ranks by where the layer is drawn and stops when the layer is taken
 * away.
 */
#include "screens/overlays/LockScreenView.h"

#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/LayerColor.h"
#include "engine/base/Log.h"

namespace zv {
namespace {

// Above every screen's widgets.
constexpr int kLockZOrder = 100;

}  // namespace

std::string LockScreenView::getId() const { return "LockScreen"; }

void LockScreenView::initWidgets() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size& size = director->getVisibleSize();
    // Alpha 0 keeps the screen beneath looking unchanged while it is locked.
    layer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), size.width, size.height);
    if (!layer) return;
    // The overlays use orders from 400 to 501, so an overlay that is up together with the lock is
    // offered touches first.
    layer->setLocalZOrder(kLockZOrder);
    layer->setPosition(0, 0);
    addWidget(layer);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) {
        engine::log("lock screen touches");
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
}

}  // namespace zv
