/*
 * Builds up one way of breaking units into lines and measures how uneven it is. Units go to the
 * last line while a running length grows; a break records that length and starts from 0 again.
 * After the last unit, end() must be called once, or the last line is missing from the gap.
 */
#include "ui/LinesWrapVariant.h"

#include "core/Lib.h"
#include "engine/text/Label.h"

#include <algorithm>

namespace zv {

LinesWrapVariant::LinesWrapVariant() : lines(1) {}

float LinesWrapVariant::scaledWidth(const engine::Node* node) { return node->getScaleX() * node->getContentSize().width; }

void LinesWrapVariant::addNewLine() {
    lineLengths.push_back(currentLength);
    lines.emplace_back();
    currentLength = 0;
}

void LinesWrapVariant::addRenderer(engine::Node* unit) {
    lines.back().push_back(unit);
    currentLength += scaledWidth(unit);
}

void LinesWrapVariant::end() { lineLengths.push_back(currentLength); }

// Units 30 and 40 wide, a break, then one of 50 give lengths 70 and 50 after end(), so the gap is
// 20. Before end() only 70 is recorded and the gap is 0.
float LinesWrapVariant::getLineLengthGap() const {
    if (lineLengths.empty()) return 0;
    const auto [shortest, longest] = std::minmax_element(lineLengths.begin(), lineLengths.end());
    return *longest - *shortest;
}

void LinesWrapVariant::fill(std::vector<Line>& out) const { out.insert(out.end(), lines.begin(), lines.end()); }

std::string LinesWrapVariant::toString() const {
    std::string text = "gap: " + to_string(getLineLengthGap()) + "\n";
    for (size_t i = 0; i < lines.size(); ++i) {
        text += "    " + to_string(i < lineLengths.size() ? lineLengths[i] : 0.0f) + " ";
        for (const engine::Node* unit : lines[i]) {
            if (const auto* label = dynamic_cast<const engine::Label*>(unit)) text += label->getString();
        }
        text += "\n";
    }
    return text;
}

}  // namespace zv
