#pragma once

#include "core/fonts/FontConfigBMFont.h"
#include "ui/LabelRichBase.h"

#include <string>

namespace zv {

// The rich label in bitmap fonts: a normal and an emphasis font file.
class LabelRich : public LabelRichBase {
public:
    static LabelRich* create();

    // Takes both font files and redraws.
    void setFont(const FontConfigBMFont& normal, const FontConfigBMFont& emphasis);
    void setFontName(const std::string& normal, const std::string& emphasis);
    const std::string& getFontName() const { return normalFont.fontPath; }
    const std::string& getItalicFontName() const { return italicFont.fontPath; }

    float getStringWidth(const std::string& text) override;
    engine::Label* createLabelRenderer(const std::string& text) override;
    engine::Label* createLabelItalicRenderer(const std::string& text) override;

protected:
    LabelRich() = default;

private:
    static engine::Label* makeRenderer(const FontConfigBMFont& font, const std::string& text);

    FontConfigBMFont normalFont;
    FontConfigBMFont italicFont;
};

}  // namespace zv
