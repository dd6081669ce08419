#pragma once

#include "engine/scene/Node.h"

namespace zv {

// Renderers of a rich label that must stay together on one line (a word
// with its quotes or its comma), side by side from (0, 0). Its content size
// is the sum of their unscaled widths by the largest unscaled height.
class LabelContainer : public engine::Node {
public:
    static LabelContainer* create();
    // On every child, not on the container itself.
    void setOpacity(uint8_t opacity) override;

    // Puts `node` after what `container` already holds: anchor (0, 0), at
    // the width so far, and grows the container's content size by it. Any
    // node can take the role of the container.
    static void addToContainer(engine::Node* container, engine::Node* node);

protected:
    LabelContainer() = default;
};

}  // namespace zv
