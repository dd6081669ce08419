#pragma once

#include "engine/AffineTransform.h"
#include "engine/Color4B.h"
#include "engine/Size.h"

#include <cstdint>

namespace engine {

class Node;

// One thing to draw, emitted by a node's draw() during the visit.
struct DrawCommand {
    enum class Kind {
        Rect,    // a filled rectangle of `size` in the node's space, in `color`
        Custom,  // drawn by whoever understands `node`
    };

    Kind kind = Kind::Custom;
    const Node* node = nullptr;
    float globalZOrder = 0;
    AffineTransform transform;  // node to world
    Size size;
    Color4B color;
    uint64_t sequence = 0;  // emission order within the frame, set by the renderer
};

}  // namespace engine
