/*
 * Holds a TrueType label style by value, compares styles field by field and applies one to a
 * label.
 */
#include "core/fonts/FontConfigTTF.h"

#include "core/log/ZVLog.h"

#include "engine/text/Label.h"
#include "engine/text/TTFConfig.h"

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

// The settings of a disabled effect count too: two styles with the shadow off but different shadow
// colours draw alike and still compare unequal. A new field belongs in this comparison as well as
// in the constructor.
bool FontConfigTTF::operator==(const FontConfigTTF& other) const {
    return fontPath == other.fontPath && fontSize == other.fontSize && textColor == other.textColor &&
           shadowEnabled == other.shadowEnabled && shadowColor == other.shadowColor &&
           shadowOffset == other.shadowOffset && outlineEnabled == other.outlineEnabled &&
           outlineColor == other.outlineColor && outlineSize == other.outlineSize;
}

void FontConfigTTF::configureLabel(engine::Label* label) const {
    // A null label is logged with the font path and nothing is applied.
    if (!label) {
        ZV_LOG("--- fonts: no label to style with %s", fontPath.c_str());
        return;
    }
    // Everything but the file and the size at the engine's defaults; the
    // outline comes from the style below, not from the font set-up.
    label->setTTFConfig(engine::TTFConfig(fontPath, static_cast<float>(fontSize)));
    label->setTextColor(textColor);
    // Colour and size are read only behind the flag, so outlineEnabled false with size 3 makes no
    // outline call.
    if (outlineEnabled) label->enableOutline(outlineColor, outlineSize);
    if (shadowEnabled) label->enableShadow(shadowColor, shadowOffset, 0);
}

}  // namespace zv
