/*
 * Supplies the base label with renderers in two bitmap fonts, one for plain and one for emphasised
 * text. Changing the fonts redraws, since existing renderers keep the font they were made with.
 */
#include "ui/LabelRich.h"

#include "engine/base/Create.h"
#include "engine/text/Label.h"

#include <new>

namespace zv {

LabelRich* LabelRich::create() {
    auto* label = new (std::nothrow) LabelRich();
    return engine::finishCreate(label, label && label->init());
}

void LabelRich::setFont(const FontConfigBMFont& normal, const FontConfigBMFont& emphasis) {
    setFontName(normal.fontPath, emphasis.fontPath);
}

void LabelRich::setFontName(const std::string& normal, const std::string& emphasis) {
    normalFont.fontPath = normal;
    italicFont.fontPath = emphasis;
    redraw();
}

engine::Label* LabelRich::makeRenderer(const FontConfigBMFont& font, const std::string& text) {
    engine::Label* label = engine::Label::create();
    if (!label) return nullptr;
    font.configureLabel(label);
    label->setString(text);
    return label;
}

engine::Label* LabelRich::createLabelRenderer(const std::string& text) { return makeRenderer(normalFont, text); }

engine::Label* LabelRich::createLabelItalicRenderer(const std::string& text) { return makeRenderer(italicFont, text); }

float LabelRich::getStringWidth(const std::string& text) {
    // Measuring on a separate label leaves this one's text alone. The probe has letters scale 1
    // and no box width, so the result is the unscaled width and leaves out this label's scale.
    LabelRich* probe = create();
    if (!probe) return 0;
    probe->setFontName(normalFont.fontPath, italicFont.fontPath);
    probe->setString(text);
    return probe->getLettersLength();
}

}  // namespace zv
