#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct FT_FaceRec_;

namespace engine {

// What one character needs on a line, in pixels at the font's size: the
// advance of the pen and the ink box relative to the pen on the baseline
// (y grows upwards).
struct GlyphMetrics {
    bool found = false;  // false: the font has no glyph, these are its fallback glyph's
    float advance = 0;
    float xMin = 0;
    float yMin = 0;
    float xMax = 0;
    float yMax = 0;

    float width() const { return xMax - xMin; }
    float height() const { return yMax - yMin; }
};

// One TrueType (or OpenType) face at one size, for measuring text. Sizes are
// floats; glyphs are loaded unhinted at size × 64 in 26.6 units, so
// advances are not rounded to whole pixels. Vertical metrics come from the
// face's ascender, descender and line gap scaled without rounding. Reached
// through FontCache; thread-safe.
class FontFreeType : public Ref {
public:
    // The engine's default font, used when a font file is missing.
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The system's fonts for characters a font lacks (names, scripts and
    // places with marks the game's fonts do not carry), as a phone's text
    // falls back to its system fonts: one of the font's weight.
    static constexpr const char* kGlyphFallbackPath = kDefaultFontPath;
    static constexpr const char* kBoldGlyphFallbackPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // The cached font of that file (through the search paths) and size; a
    // missing or bad file falls back to the default font with a log line.
    // Null only when the default font cannot be had either.
    static FontFreeType* create(const std::string& fontPath, float size);

    const std::string& getRequestedPath() const { return requestedPath_; }
    // The file actually read.
    const std::string& getFontPath() const { return fontPath_; }
    bool isFallback() const { return fallback_; }
    float getFontSize() const { return size_; }
    std::string getFamilyName() const;

    float getAscender() const { return ascender_; }    // above the baseline, positive
    float getDescender() const { return descender_; }  // below the baseline, negative
    float getLineGap() const { return lineGap_; }
    // ascender - descender + line gap; never 0 for a real face.
    float getLineHeight() const { return ascender_ - descender_ + lineGap_; }

    // Whether this face itself has the character.
    bool hasGlyph(char32_t c) const;
    // The face's glyph, else the fallback font's at the same size, else the
    // face's missing-glyph box (found false).
    GlyphMetrics getGlyphMetrics(char32_t c) const;
    // The font that draws the character: this one, or the fallback font
    // when only that has it.
    const FontFreeType* glyphFont(char32_t c) const;
    // The fallback font at this size; null for the fallback file itself.
    const FontFreeType* getGlyphFallback() const;
    // Kerning between two characters in pixels (0 when the face has none).
    float getKerning(char32_t left, char32_t right) const;

    // Width of one line of code points.
    float measureLine(const std::u32string& line, bool kerning = false) const;
    // UTF-8 text, lines split at '\n': the widest line and the number of
    // lines times the line height (an empty text is one line).
    Size measureText(const std::string& utf8, bool kerning = false) const;
    // Widths of each line.
    std::vector<float> measureLines(const std::string& utf8, bool kerning = false) const;

    // Opens a face directly, without the cache (FontCache uses it).
    static FontFreeType* open(const std::string& requestedPath, const std::string& filePath, float size,
                              bool fallback);

protected:
    FontFreeType() = default;
    ~FontFreeType() override;

private:
    bool load(const std::string& filePath, float size);

    mutable std::mutex mutex_;
    std::string requestedPath_;
    std::string fontPath_;
    bool fallback_ = false;
    bool bold_ = false;
    float size_ = 0;
    float ascender_ = 0;
    float descender_ = 0;
    float lineGap_ = 0;
    FT_FaceRec_* face_ = nullptr;
    mutable std::map<char32_t, GlyphMetrics> glyphs_;
};

}  // namespace engine
