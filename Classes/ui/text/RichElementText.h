#pragma once

#include "ui/text/RichElement.h"

#include <string>

namespace zv {

// A run of text in a TrueType font file, or in the system font of that
// name when no such file exists.
class RichElementText : public RichElement {
public:
    static RichElementText* create(int tag, const engine::Color3B& color, uint8_t opacity, const std::string& text,
                                   const std::string& fontName, float fontSize);
    bool init(int tag, const engine::Color3B& color, uint8_t opacity, const std::string& text,
              const std::string& fontName, float fontSize);

    const std::string& getText() const { return text; }
    const std::string& getFontName() const { return fontName; }
    float getFontSize() const { return fontSize; }

protected:
    RichElementText() : RichElement(Type::TEXT) {}

private:
    std::string text;
    std::string fontName;
    float fontSize = 0;
};

}  // namespace zv
