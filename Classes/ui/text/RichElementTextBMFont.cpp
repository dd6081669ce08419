/*
 * Builds a bitmap-font run: create allocates without throwing and passes the outcome of init on to
 * finishCreate.
 */
#include "ui/text/RichElementTextBMFont.h"

#include "engine/base/Create.h"

#include <new>

namespace zv {

RichElementTextBMFont* RichElementTextBMFont::create(int tag, const engine::Color3B& color, uint8_t opacity,
                                                     const std::string& text, const std::string& fontFile) {
    auto* element = new (std::nothrow) RichElementTextBMFont();
    return engine::finishCreate(element, element && element->init(tag, color, opacity, text, fontFile));
}

bool RichElementTextBMFont::init(int tag, const engine::Color3B& color, uint8_t opacity, const std::string& text,
                                 const std::string& fontFile) {
    // The base part comes first; when it refuses, text and fontFile stay as they were and create
    // passes false on.
    if (!RichElement::init(tag, color, opacity)) return false;
    this->text = text;
    this->fontFile = fontFile;
    return true;
}

}  // namespace zv
