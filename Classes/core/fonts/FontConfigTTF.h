#pragma once

#include "core/fonts/FontConfig.h"

#include "engine/base/Color4B.h"
#include "engine/base/Size.h"

#include <string>

namespace zv {

// A TrueType label style: font file and size, text colour, and an optional
// shadow and outline.
class FontConfigTTF : public FontConfig {
public:
    // Empty path, size 0, every colour transparent black, no effects.
    FontConfigTTF() = default;
    FontConfigTTF(const std::string& fontPath, int fontSize, const engine::Color4B& textColor, bool shadowEnabled,
                  const engine::Color4B& shadowColor, const engine::Size& shadowOffset, bool outlineEnabled,
                  const engine::Color4B& outlineColor, int outlineSize);
    FontConfigTTF(const FontConfigTTF&) = default;
    FontConfigTTF& operator=(const FontConfigTTF&) = default;
    ~FontConfigTTF() = default;

    // Sets the font, then the text colour, then the outline and last the
    // shadow, each effect only when enabled. Applying twice looks as once.
    void configureLabel(engine::Label* label) const override;

    bool operator==(const FontConfigTTF& other) const;
    bool operator!=(const FontConfigTTF& other) const { return !(*this == other); }

    std::string fontPath;
    int fontSize = 0;
    engine::Color4B textColor{0, 0, 0, 0};
    bool shadowEnabled = false;
    engine::Color4B shadowColor{0, 0, 0, 0};
    engine::Size shadowOffset;
    bool outlineEnabled = false;
    engine::Color4B outlineColor{0, 0, 0, 0};
    int outlineSize = 0;
};

}  // namespace zv
