#pragma once

#include "engine/base/Color4B.h"

namespace engine {
class LayerColor;
}  // namespace engine

namespace zv {

// The dimmed background of an overlay: a colour layer the size of the
// visible area at (0, 0) whose listener claims and swallows every touch
// that begins, so nothing drawn below it receives input. Null when the
// layer cannot be made; otherwise autoreleased.
engine::LayerColor* createModalLayer(const engine::Color4B& color);

}  // namespace zv
