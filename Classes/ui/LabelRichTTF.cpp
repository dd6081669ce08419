/*
 * Supplies a rich label with words drawn in two TrueType styles. Both word factories go through
 * one helper that applies a style to a new engine label and then sets the text. Changing the
 * styles redraws, so existing words are made again in the new fonts.
 */
#include "ui/LabelRichTTF.h"

#include "engine/base/Create.h"
#include "engine/text/Label.h"

#include <new>

namespace zv {

LabelRichTTF* LabelRichTTF::create() {
    auto* label = new (std::nothrow) LabelRichTTF();
    return engine::finishCreate(label, label && label->init());
}

void LabelRichTTF::setFont(const FontConfigTTF& normal, const FontConfigTTF& emphasis) {
    normalFont = normal;
    italicFont = emphasis;
    redraw();
}

engine::Label* LabelRichTTF::makeRenderer(const FontConfigTTF& font, const std::string& text) {
    engine::Label* label = engine::Label::create();
    if (!label) return nullptr;
    font.configureLabel(label);
    label->setString(text);
    return label;
}

engine::Label* LabelRichTTF::createLabelRenderer(const std::string& text) { return makeRenderer(normalFont, text); }

engine::Label* LabelRichTTF::createLabelItalicRenderer(const std::string& text) {
    return makeRenderer(italicFont, text);
}

// Measures with a separate label given the same two fonts, so this label's own text and letter
// scale stay untouched. Returns 0 when that label cannot be made.
float LabelRichTTF::getStringWidth(const std::string& text) {
    LabelRichTTF* probe = create();
    if (!probe) return 0;
    probe->setFont(normalFont, italicFont);
    probe->setString(text);
    return probe->getLettersLength();
}

}  // namespace zv
