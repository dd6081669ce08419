/*
 * Holds a font's settings as plain values: the constructor copies each argument into its field,
 * and equality compares the same nine fields. A new field has to be added to both.
 */
#include "screens/FontConfigTTF.h"

namespace zv {

FontConfigTTF::FontConfigTTF(const std::string& fontPath_, int fontSize_, const engine::Color4B& textColor_,
                             bool shadowEnabled_, const engine::Color4B& shadowColor_,
                             const engine::Size& shadowOffset_, bool outlineEnabled_,
                             const engine::Color4B& outlineColor_, int outlineSize_)
    : fontPath(fontPath_),
      fontSize(fontSize_),
      textColor(textColor_),
      shadowEnabled(shadowEnabled_),
      shadowColor(shadowColor_),
      shadowOffset(shadowOffset_),
      outlineEnabled(outlineEnabled_),
      outlineColor(outlineColor_),
      outlineSize(outlineSize_) {}

// Shadow and outline details count even while they are switched off: two configurations with
// shadowEnabled false but different shadow colours are not equal.
bool FontConfigTTF::operator==(const FontConfigTTF& other) const {
    return fontPath == other.fontPath && fontSize == other.fontSize && textColor == other.textColor &&
           shadowEnabled == other.shadowEnabled && shadowColor == other.shadowColor &&
           shadowOffset == other.shadowOffset && outlineEnabled == other.outlineEnabled &&
           outlineColor == other.outlineColor && outlineSize == other.outlineSize;
}

// PENDING-LABEL: replaced once the engine's label node is available.
void FontConfigTTF::configureLabel(engine::Label*) const {}

}  // namespace zv
