/*
 * Puts a layer into a newly created scene; a null layer leaves the scene without it, and a failed
 * creation returns null.
 */
#include "screens/keyboard/SceneWithoutBackground.h"

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace zv {

engine::Scene* createSceneWithoutBackground(engine::Layer* layer) {
    engine::Scene* scene = engine::Scene::create();
    if (scene && layer) scene->addChild(layer);
    return scene;
}

}  // namespace zv
