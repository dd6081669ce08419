/*
 * Measures text from a face's outline metrics: FontCache opens a face through open() and load(),
 * and measureText takes the widest of the lines that measureLines adds up from glyph advances.
 * Glyph metrics are kept per font in glyphs_, and a character this face lacks is taken from a
 * fallback font out of the same cache. Each font's mutex_ guards its glyph lookups and glyphs_,
 * while libraryMutex covers opening and closing faces. mutex_ is not recursive, so methods that
 * lock it must not be called with it held.
 */
#include "engine/text/FontFreeType.h"

#include "engine/text/FontCache.h"
#include "engine/base/Log.h"
#include "engine/base/Utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// One FreeType library for the process; FreeType needs a lock around
// creating and destroying faces.
std::mutex libraryMutex;

// The initialiser runs once, so a failed start stays null and each later load fails at its check.
FT_Library library() {
    static FT_Library shared = [] {
        FT_Library created = nullptr;
        if (FT_Init_FreeType(&created) != 0) {
            engine::log("FontFreeType: FreeType cannot start");
            created = nullptr;
        }
        return created;
    }();
    return shared;
}

constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

}  // namespace

FontFreeType* FontFreeType::create(const std::string& fontPath, float size) {
    return FontCache::getInstance()->getFont(fontPath, size);
}

FontFreeType* FontFreeType::open(const std::string& requestedPath, const std::string& filePath, float size,
                                 bool fallback) {
    FontFreeType* font = new FontFreeType();
    font->requestedPath_ = requestedPath;
    font->fallback_ = fallback;
    if (!font->load(filePath, size)) {
        // Release destroys the half-loaded font; load has left libraryMutex by then, which the
        // destructor may take to close the face.
        font->release();
        return nullptr;
    }
    return font;
}

FontFreeType::~FontFreeType() {
    if (face_) {
        std::lock_guard<std::mutex> lock(libraryMutex);
        FT_Done_Face(face_);
    }
}

bool FontFreeType::load(const std::string& filePath, float size) {
    {
        std::lock_guard<std::mutex> lock(libraryMutex);
        FT_Library lib = library();
        if (!lib) return false;
        // FreeType maps the file and reads only the tables and glyphs used,
        // instead of a copy of the whole file per font.
        if (FT_New_Face(lib, filePath.c_str(), 0, &face_) != 0) {
            // Null keeps the destructor from closing a face that was not opened.
            face_ = nullptr;
            engine::log("FontFreeType: %s is not a font FreeType reads", filePath.c_str());
            return false;
        }
    }
    // At 72 dpi a point is a pixel, so the size goes in as 1/64 pixels: 12.3 becomes 787 units,
    // about 12.297.
    if (!FT_IS_SCALABLE(face_) || FT_Select_Charmap(face_, FT_ENCODING_UNICODE) != 0 ||
        FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(std::lround(size * 64.0f)), 72, 72) != 0) {
        engine::log("FontFreeType: %s has no scalable Unicode outlines", filePath.c_str());
        return false;
    }
    fontPath_ = filePath;
    size_ = size;
    bold_ = (face_->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    const float scale = size / static_cast<float>(face_->units_per_EM);
    ascender_ = static_cast<float>(face_->ascender) * scale;
    descender_ = static_cast<float>(face_->descender) * scale;
    const float height = static_cast<float>(face_->height) * scale;
    // The descender is negative, so ascender 30 and descender -8 span 38; a face height of 36
    // would give -2, held at 0.
    lineGap_ = std::max(0.0f, height - (ascender_ - descender_));
    return true;
}

std::string FontFreeType::getFamilyName() const { return face_ && face_->family_name ? face_->family_name : ""; }

bool FontFreeType::hasGlyph(char32_t c) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return FT_Get_Char_Index(face_, c) != 0;
}

GlyphMetrics FontFreeType::getGlyphMetrics(char32_t c) const {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = glyphs_.find(c);
        if (it != glyphs_.end()) return it->second;
    }
    // Asked outside the lock: the fallback is another cached font.
    const FontFreeType* drawing = glyphFont(c);
    // glyphFont picks another font only if that one has the character, so this call goes one level
    // deep. The copy stored here spares the lookup next time.
    if (drawing != this) {
        const GlyphMetrics metrics = drawing->getGlyphMetrics(c);
        std::lock_guard<std::mutex> lock(mutex_);
        glyphs_[c] = metrics;
        return metrics;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    GlyphMetrics metrics;
    const FT_UInt index = FT_Get_Char_Index(face_, c);
    metrics.found = index != 0;
    // Index 0 is loaded as well, so a missing character still gets the width of the missing-glyph
    // box.
    if (FT_Load_Glyph(face_, index, kLoadFlags) == 0) {
        const FT_Glyph_Metrics& m = face_->glyph->metrics;
        metrics.advance = static_cast<float>(face_->glyph->advance.x) / 64.0f;
        metrics.xMin = static_cast<float>(m.horiBearingX) / 64.0f;
        metrics.yMax = static_cast<float>(m.horiBearingY) / 64.0f;
        metrics.xMax = metrics.xMin + static_cast<float>(m.width) / 64.0f;
        metrics.yMin = metrics.yMax - static_cast<float>(m.height) / 64.0f;
    }
    glyphs_[c] = metrics;
    return metrics;
}

const FontFreeType* FontFreeType::getGlyphFallback() const {
    const char* path = bold_ ? kBoldGlyphFallbackPath : kGlyphFallbackPath;
    if (fontPath_ == path) return nullptr;
    const FontFreeType* fallback = create(path, size_);
    // create may itself hand back the default font for a missing file; if that is the file this
    // font reads, there is nothing to fall back to.
    return fallback && fallback->getFontPath() != fontPath_ ? fallback : nullptr;
}

const FontFreeType* FontFreeType::glyphFont(char32_t c) const {
    if (c == U'\n' || hasGlyph(c)) return this;
    const FontFreeType* fallback = getGlyphFallback();
    return fallback && fallback->hasGlyph(c) ? fallback : this;
}

float FontFreeType::getKerning(char32_t left, char32_t right) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!FT_HAS_KERNING(face_)) return 0;
    FT_Vector delta{0, 0};
    const FT_UInt a = FT_Get_Char_Index(face_, left);
    const FT_UInt b = FT_Get_Char_Index(face_, right);
    // Unscaled kerning comes in font units: -128 at 2048 units per em and size 32 gives -2 pixels.
    if (FT_Get_Kerning(face_, a, b, FT_KERNING_UNSCALED, &delta) != 0) return 0;
    return static_cast<float>(delta.x) * size_ / static_cast<float>(face_->units_per_EM);
}

float FontFreeType::measureLine(const std::u32string& line, bool kerning) const {
    float width = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        width += getGlyphMetrics(line[i]).advance;
        if (kerning && i + 1 < line.size()) width += getKerning(line[i], line[i + 1]);
    }
    return width;
}

std::vector<float> FontFreeType::measureLines(const std::string& utf8, bool kerning) const {
    std::vector<float> widths;
    const std::u32string text = Utf8::decode(utf8);
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(U'\n', start);
        // Each '\n' closes a line and the rest forms one more, so "a\n" yields two widths, the
        // second 0.
        widths.push_back(measureLine(text.substr(start, end == std::u32string::npos ? end : end - start), kerning));
        if (end == std::u32string::npos) break;
        start = end + 1;
    }
    return widths;
}

Size FontFreeType::measureText(const std::string& utf8, bool kerning) const {
    const std::vector<float> widths = measureLines(utf8, kerning);
    float width = 0;
    for (float w : widths) width = std::max(width, w);
    return Size(width, static_cast<float>(widths.size()) * getLineHeight());
}

}  // namespace engine
