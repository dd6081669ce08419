#pragma once

namespace engine {
class Layer;
class Scene;
}  // namespace engine

namespace zv {

// An empty engine scene holding `layer`; the root screen runs in one.
engine::Scene* createSceneWithoutBackground(engine::Layer* layer);

}  // namespace zv
