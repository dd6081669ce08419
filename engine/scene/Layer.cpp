/*
 * Takes the visible size once, in init(), so a later change of it is not followed, and supplies
 * touch handlers that refuse or ignore touches by default.
 */
#include "engine/scene/Layer.h"

#include "engine/app/Director.h"

namespace engine {

bool Layer::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

bool Layer::onTouchBegan(Touch*, Event*) { return false; }

void Layer::onTouchMoved(Touch*, Event*) {}

void Layer::onTouchEnded(Touch*, Event*) {}

void Layer::onTouchCancelled(Touch*, Event*) {}

}  // namespace engine
