/*
 * Shortens a label's text by trial: set it, measure it, drop the last character and try again with
 * dots.
 */
#include "ui/text/LabelsTools.h"

#include "engine/base/Utf8.h"
#include "engine/text/Label.h"

namespace zv {

size_t LabelsTools::lastCharacterStart(const std::string& text) {
    const size_t end = text.size();
    if (end == 0) return 0;
    // Steps back over at most three continuation bytes, as a UTF-8 character has up to four.
    size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    const std::string last = text.substr(start);
    if (engine::Utf8::isValid(last) && engine::Utf8::length(last) == 1) return start;
    return end - 1;
}

void LabelsTools::fitLabel(engine::Label& label, float maxWidth, const std::string& text) {
    if (text.empty()) {
        label.setString("");
        return;
    }
    std::string cut = text;
    std::string suffix;
    for (;;) {
        label.setString(cut + suffix);
        if (label.getContentSize().width <= maxWidth) return;
        cut.erase(lastCharacterStart(cut));
        suffix = "...";
        // Returns without setting the label again, so it keeps the last text tried instead of bare
        // dots.
        if (cut.empty()) return;
    }
}

}  // namespace zv
