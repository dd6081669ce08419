/*
 * Creates a rich-text element around a given node.
 */
#include "ui/text/RichElementCustomNode.h"

#include "engine/base/Create.h"

#include <new>

namespace zv {

RichElementCustomNode* RichElementCustomNode::create(int tag, const engine::Color3B& color, uint8_t opacity,
                                                     engine::Node* node) {
    // A failed allocation gives null, which skips init and is passed on to finishCreate.
    auto* element = new (std::nothrow) RichElementCustomNode();
    return engine::finishCreate(element, element && element->init(tag, color, opacity, node));
}

bool RichElementCustomNode::init(int tag, const engine::Color3B& color, uint8_t opacity, engine::Node* node) {
    if (!RichElement::init(tag, color, opacity)) return false;
    // Assigning to the RefPtr takes the reference that keeps the node alive.
    this->node = node;
    return true;
}

}  // namespace zv
