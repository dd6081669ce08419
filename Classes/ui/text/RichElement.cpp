/*
 * Stores the tag, colour and opacity that the element kinds share.
 */
#include "ui/text/RichElement.h"

namespace zv {

bool RichElement::init(int tag, const engine::Color3B& color, uint8_t opacity) {
    this->tag = tag;
    this->color = color;
    this->opacity = opacity;
    return true;
}

}  // namespace zv
