/*
 * Gives the root node its size once, at init, by reading the director's visible size.
 */
#include "engine/scene/Scene.h"

#include "engine/app/Director.h"

namespace engine {

bool Scene::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace engine
