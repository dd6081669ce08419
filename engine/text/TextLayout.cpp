/*
 * Breaks text into lines and gives each placed character a line index and pen position. Text is
 * first split at '\n'; each paragraph then stays whole, is cut between characters, or wraps at
 * blanks, depending on the options. LineBreaker measures and records half-open ranges [begin, end)
 * in the shared result. A last pass turns those ranges into positions, so it must follow all
 * breaking.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>

namespace engine {
namespace {

// Widths that reach the limit within this still fit: sums of float advances
// must not decide a break by rounding.
constexpr float kWidthTolerance = 1e-3f;

class LineBreaker {
public:
    LineBreaker(const std::vector<float>& advances, const std::vector<float>& kernings, float additionalKerning,
                float limit, TextLayout::Result& result)
        : advances_(advances), kernings_(kernings), additional_(additionalKerning), limit_(limit), result_(result) {}

    // The kerning list may be shorter than the text; missing entries count as 0.
    float gapAfter(size_t k) const { return (k < kernings_.size() ? kernings_[k] : 0.0f) + additional_; }

    // The width of the line [start, to) from that of [start, from).
    float extend(float width, size_t start, size_t from, size_t to) const {
        // No gap precedes a line's first character. With advances of 10 and a gap of 1, three
        // characters measure 10 + 11 + 11 = 32.
        for (size_t k = from; k < to; ++k) {
            if (k > start) width += gapAfter(k - 1);
            width += advances_[k];
        }
        return width;
    }

    bool fits(float width) const { return width <= limit_; }

    void close(size_t begin, size_t end, float width) { result_.lines.push_back(TextLayout::Line{begin, end, width}); }

    // Places [from, to) on the line [start, from) of `width`, cutting it into
    // more lines where it passes the limit (at least one character a line).
    void cut(size_t& start, float& width, size_t from, size_t to, size_t wordStart) {
        // The last piece is left open in start and width for the caller to extend or close. With
        // advances of 10, no gaps and a limit of 25, five characters close [0, 2) and [2, 4),
        // leaving [4, 5) open at width 10.
        for (size_t c = from; c < to; ++c) {
            const float candidate = c == start ? advances_[c] : width + gapAfter(c - 1) + advances_[c];
            if (c > start && !fits(candidate)) {
                close(start, c, width);
                // A break among leading blanks or exactly at wordStart splits no word, so it does
                // not count as a cut.
                if (c > wordStart) result_.cutWord = true;
                start = c;
                width = advances_[c];
            } else {
                width = candidate;
            }
        }
    }

private:
    const std::vector<float>& advances_;
    const std::vector<float>& kernings_;
    float additional_;
    float limit_;
    TextLayout::Result& result_;
};

}  // namespace

TextLayout::Result TextLayout::layout(const std::u32string& text, const std::vector<float>& advances,
                                      const std::vector<float>& kernings, const Options& options) {
    Result result;
    // Characters without an advance are not laid out and keep line -1.
    const size_t n = std::min(text.size(), advances.size());
    result.lineOf.assign(text.size(), -1);
    result.penX.assign(text.size(), 0.0f);
    const bool wrap = options.maxWidth > 0;
    LineBreaker breaker(advances, kernings, options.additionalKerning, options.maxWidth + kWidthTolerance, result);

    size_t paragraph = 0;
    for (;;) {
        size_t end = paragraph;
        while (end < n && text[end] != U'\n') ++end;
        if (!wrap) {
            breaker.close(paragraph, end, breaker.extend(0, paragraph, paragraph, end));
        } else if (options.breakWithoutSpace) {
            size_t start = paragraph;
            float width = 0;
            // Passing end as wordStart keeps cutWord false, since breaks between characters are
            // intended in this mode.
            breaker.cut(start, width, paragraph, end, end);
            breaker.close(start, end, width);
        } else {
            size_t start = paragraph;  // the open line is [start, placed)
            size_t placed = paragraph;
            float width = 0;
            bool hasWord = false;
            size_t k = paragraph;
            while (k < end) {
                size_t wordStart = k;
                while (wordStart < end && isBlank(text[wordStart])) ++wordStart;
                // Only blanks remain; the loop after this one decides how many stay.
                if (wordStart == end) break;
                size_t wordEnd = wordStart;
                while (wordEnd < end && !isBlank(text[wordEnd])) ++wordEnd;
                // The candidate includes the blanks between the last placed word and this one. For
                // "ab cd" with advances of 10, no gaps and a limit of 35, it is 50, so [0, 2)
                // closes and "cd" starts at 3; the blank at 2 keeps line -1.
                const float candidate = breaker.extend(width, start, placed, wordEnd);
                if (breaker.fits(candidate)) {
                    width = candidate;
                } else if (hasWord) {
                    // The word opens the next line; the blanks before it go.
                    breaker.close(start, placed, width);
                    start = wordStart;
                    width = 0;
                    breaker.cut(start, width, wordStart, wordEnd, wordStart);
                } else {
                    // The paragraph's first word does not fit, so its leading blanks are placed
                    // along with it and may themselves fill a line.
                    breaker.cut(start, width, placed, wordEnd, wordStart);
                }
                placed = wordEnd;
                hasWord = true;
                k = wordEnd;
            }
            // Blanks that end the paragraph stay while they fit.
            while (placed < end) {
                const float candidate = breaker.extend(width, start, placed, placed + 1);
                // Blanks past the limit are left off the line, so trailing blanks never open a new
                // one.
                if (!breaker.fits(candidate)) break;
                width = candidate;
                ++placed;
            }
            breaker.close(start, placed, width);
        }
        // Testing after the close gives empty text one empty line, and a final '\n' an empty line
        // after it.
        if (end >= n) break;
        paragraph = end + 1;
    }

    for (size_t index = 0; index < result.lines.size(); ++index) {
        const Line& line = result.lines[index];
        float pen = 0;
        for (size_t k = line.begin; k < line.end; ++k) {
            result.lineOf[k] = static_cast<int>(index);
            result.penX[k] = pen;
            pen += advances[k];
            // Gaps are added only inside the line, as in extend(), so the pen positions agree with
            // the recorded width.
            if (k + 1 < line.end) pen += breaker.gapAfter(k);
        }
        result.widest = std::max(result.widest, line.width);
    }
    return result;
}

}  // namespace engine
