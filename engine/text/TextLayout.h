#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// Breaks a text into lines, given each character's advance. Lines end at
// '\n'; with a maximum width they also break before a word that would pass
// it (the blanks at such a break belong to no line), and a word wider than
// the whole width is cut between characters. Blanks that end a paragraph
// stay on its last line while they fit. Widths add the advances and, between
// neighbours on a line, the pair kerning and the additional kerning.
class TextLayout {
public:
    struct Options {
        float maxWidth = 0;              // 0 or less: no wrapping
        bool breakWithoutSpace = false;  // wrap between any two characters
        float additionalKerning = 0;
    };

    struct Line {
        size_t begin = 0;  // the characters [begin, end) of the text
        size_t end = 0;
        float width = 0;
    };

    struct Result {
        std::vector<Line> lines;
        // Per character: its line, or -1 when it is on none ('\n', blanks at a break).
        std::vector<int> lineOf;
        // Per character: the pen's distance from its line's start.
        std::vector<float> penX;
        float widest = 0;
        bool cutWord = false;  // some word was cut between characters
    };

    static bool isBlank(char32_t c) { return c == U' ' || c == U'\t'; }

    // `advances` and `kernings` (between a character and the next; may be
    // empty) run parallel to `text`.
    static Result layout(const std::u32string& text, const std::vector<float>& advances,
                         const std::vector<float>& kernings, const Options& options);
};

}  // namespace engine
