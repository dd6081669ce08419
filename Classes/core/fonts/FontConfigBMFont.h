#pragma once

#include "core/fonts/FontConfig.h"

#include <string>

namespace zv {

// A bitmap-font label style: the font file alone, drawn at its own size.
class FontConfigBMFont : public FontConfig {
public:
    FontConfigBMFont() = default;
    explicit FontConfigBMFont(const std::string& fontPath) : fontPath(fontPath) {}
    FontConfigBMFont(const FontConfigBMFont&) = default;
    FontConfigBMFont& operator=(const FontConfigBMFont&) = default;
    ~FontConfigBMFont() = default;

    void configureLabel(engine::Label* label) const override;

    std::string fontPath;
};

}  // namespace zv
