#pragma once

#include <string>

namespace engine {
class Label;
}  // namespace engine

namespace zv {

class LabelsTools {
public:
    // Gives the label the longest beginning of `text` that fits `maxWidth`
    // followed by "...", the whole text when it fits, or the first character
    // and "..." when nothing fits. Whole UTF-8 characters go at a time;
    // invalid bytes one by one, so every text ends.
    static void fitLabel(engine::Label& label, float maxWidth, const std::string& text);

    // Where the last character of a non-empty text begins: its lead byte
    // for a whole, valid character, else the last byte.
    static size_t lastCharacterStart(const std::string& text);
};

}  // namespace zv
