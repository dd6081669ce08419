/*
 * Builds a text run in two steps, create allocating it and init filling it; RichText later reads
 * the stored text, font name and size to make labels.
 */
#include "ui/text/RichElementText.h"

#include "engine/base/Create.h"

#include <new>

namespace zv {

RichElementText* RichElementText::create(int tag, const engine::Color3B& color, uint8_t opacity,
                                         const std::string& text, const std::string& fontName, float fontSize) {
    auto* element = new (std::nothrow) RichElementText();
    // A failed allocation leaves element null; the && then skips init and hands finishCreate
    // false.
    return engine::finishCreate(element, element && element->init(tag, color, opacity, text, fontName, fontSize));
}

bool RichElementText::init(int tag, const engine::Color3B& color, uint8_t opacity, const std::string& text,
                           const std::string& fontName, float fontSize) {
    if (!RichElement::init(tag, color, opacity)) return false;
    this->text = text;
    this->fontName = fontName;
    this->fontSize = fontSize;
    return true;
}

}  // namespace zv
