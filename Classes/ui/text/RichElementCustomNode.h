/*
 * Declares the rich-text element that carries a scene node instead of text or a picture.
 */
#pragma once

#include "ui/text/RichElement.h"
#include "engine/scene/Node.h"

#include <string>

namespace zv {

// Any node, retained by the element and placed whole.
class RichElementCustomNode : public RichElement {
public:
    static RichElementCustomNode* create(int tag, const engine::Color3B& color, uint8_t opacity, engine::Node* node);
    bool init(int tag, const engine::Color3B& color, uint8_t opacity, engine::Node* node);

    // Borrowed: a caller that needs the node beyond the element's life must retain it.
    engine::Node* getNode() const { return node.get(); }

protected:
    RichElementCustomNode() : RichElement(Type::CUSTOM) {}

private:
    engine::RefPtr<engine::Node> node;
};

}  // namespace zv
