#pragma once

#include "core/fonts/FontConfigTTF.h"
#include "ui/LabelRichBase.h"

namespace zv {

// The rich label in TrueType fonts: a normal and an emphasis style.
class LabelRichTTF : public LabelRichBase {
public:
    static LabelRichTTF* create();

    // Copies both styles and redraws.
    void setFont(const FontConfigTTF& normal, const FontConfigTTF& emphasis);
    const FontConfigTTF& getFont() const { return normalFont; }
    const FontConfigTTF& getItalicFont() const { return italicFont; }

    float getStringWidth(const std::string& text) override;
    engine::Label* createLabelRenderer(const std::string& text) override;
    engine::Label* createLabelItalicRenderer(const std::string& text) override;

protected:
    LabelRichTTF() = default;

private:
    static engine::Label* makeRenderer(const FontConfigTTF& font, const std::string& text);

    FontConfigTTF normalFont;
    FontConfigTTF italicFont;
};

}  // namespace zv
