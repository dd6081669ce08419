/*
 * Creates a rich-text element that carries an image's file path.
 */
#include "ui/text/RichElementImage.h"

#include "engine/base/Create.h"

#include <new>

namespace zv {

RichElementImage* RichElementImage::create(int tag, const engine::Color3B& color, uint8_t opacity,
                                           const std::string& filePath) {
    auto* element = new (std::nothrow) RichElementImage();
    return engine::finishCreate(element, element && element->init(tag, color, opacity, filePath));
}

bool RichElementImage::init(int tag, const engine::Color3B& color, uint8_t opacity, const std::string& filePath) {
    if (!RichElement::init(tag, color, opacity)) return false;
    // Only the path is copied; no file is opened here, so a wrong path does not make init fail.
    this->filePath = filePath;
    return true;
}

}  // namespace zv
