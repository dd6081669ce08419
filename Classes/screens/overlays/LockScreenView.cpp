#include "screens/LockScreenView.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"

namespace zv {
namespace {

// Above every screen's widgets.
constexpr int kLockZOrder = 100;

}  // namespace

std::string LockScreenView::getId() const { return "LockScreen"; }

void LockScreenView::initWidgets() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size& size = director->getVisibleSize();
    layer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), size.width, size.height);
    if (!layer) return;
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
