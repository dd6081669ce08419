/*
 * Creates the coloured layer that overlays place beneath their own widgets to stop touches. The
 * caller adds it to the screen and picks its z-order, which decides what it blocks: widgets drawn
 * above it are offered a touch first.
 */
#include "screens/overlays/ModalLayer.h"

#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/LayerColor.h"

namespace zv {

engine::LayerColor* createModalLayer(const engine::Color4B& color) {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size& size = director->getVisibleSize();
    engine::LayerColor* layer = engine::LayerColor::create(color, size.width, size.height);
    if (!layer) return nullptr;
    layer->setPosition(0, 0);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Swallowing applies to touches the listener claims, so this must return true for them to stop
    // here.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    return layer;
}

}  // namespace zv
