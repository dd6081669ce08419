#pragma once

#include "ui/text/RichElement.h"

#include <string>

namespace zv {

// A run of text in a bitmap font; cut at word boundaries when it wraps.
class RichElementTextBMFont : public RichElement {
public:
    static RichElementTextBMFont* create(int tag, const engine::Color3B& color, uint8_t opacity,
                                         const std::string& text, const std::string& fontFile);
    bool init(int tag, const engine::Color3B& color, uint8_t opacity, const std::string& text,
              const std::string& fontFile);

    const std::string& getText() const { return text; }
    const std::string& getFontFile() const { return fontFile; }

protected:
    RichElementTextBMFont() : RichElement(Type::TEXT_BMFONT) {}

private:
    std::string text;
    std::string fontFile;
};

}  // namespace zv
