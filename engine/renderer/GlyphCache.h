#pragma once

#include "engine/renderer/Rasterizer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace engine {

// Glyph pictures for drawing text: FreeType renders each character of a
// font file unhinted at a size in pixels, as white texels whose alpha is
// the coverage; an outline is the glyph widened by the FreeType stroker
// (round joins). Pictures stay until clear(), which the renderer calls
// whenever cached textures are purged. Main thread only.
class GlyphCache {
public:
    struct Glyph {
        int left = 0;  // from the pen to the picture's left column, in pixels
        int top = 0;   // from the baseline up to the picture's top row
        TextureView view;
        std::vector<uint8_t> pixels;
    };

    GlyphCache();
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // `fontFile` as FontFreeType read it. Null when the font cannot be read
    // or has nothing to draw for the character (a blank).
    const Glyph* glyph(const std::string& fontFile, float pixelSize, float outline, char32_t codePoint);
    void clear();
    size_t size() const { return glyphs_.size(); }

private:
    struct Face;
    Face* face(const std::string& fontFile);

    FT_LibraryRec_* library_ = nullptr;
    std::map<std::string, std::unique_ptr<Face>> faces_;
    std::map<std::tuple<std::string, int, int, char32_t>, std::unique_ptr<Glyph>> glyphs_;
};

}  // namespace engine
