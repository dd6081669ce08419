/*
 * Turns characters into white RGBA pictures with coverage in alpha and keeps them by font, size,
 * outline and code point. A request first looks for a finished picture, then obtains the font's
 * face, loads and optionally strokes the glyph, and renders it to a bitmap. Failures and blanks
 * are cached too, so they cost one attempt. Pictures go with clear(), while faces stay open until
 * destruction.
 */
#include "engine/renderer/GlyphCache.h"

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <cmath>

namespace engine {

struct GlyphCache::Face {
    // FreeType reads a memory face from this buffer without copying it, so the bytes must outlive
    // the face.
    std::vector<unsigned char> data;
    FT_Face face = nullptr;
    FT_F26Dot6 size = 0;  // the size set last
};

GlyphCache::GlyphCache() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        engine::log("GlyphCache: FreeType does not start; text is not drawn");
        library = nullptr;
    }
    library_ = library;
}

GlyphCache::~GlyphCache() {
    clear();
    // Faces belong to the library and must be closed before it shuts down.
    for (auto& [path, face] : faces_)
        if (face->face) FT_Done_Face(face->face);
    faces_.clear();
    if (library_) FT_Done_FreeType(library_);
}

// Every pointer that glyph() has handed out dangles after this.
void GlyphCache::clear() { glyphs_.clear(); }

GlyphCache::Face* GlyphCache::face(const std::string& fontFile) {
    auto found = faces_.find(fontFile);
    // An entry with a null face records an earlier failure, so the file is not read or logged
    // again.
    if (found != faces_.end()) return found->second->face ? found->second.get() : nullptr;
    auto made = std::make_unique<Face>();
    if (library_) {
        made->data = FileUtils::getInstance()->getDataFromFile(fontFile);
        if (made->data.empty() ||
            FT_New_Memory_Face(library_, made->data.data(), static_cast<FT_Long>(made->data.size()), 0, &made->face) != 0 ||
            FT_Select_Charmap(made->face, FT_ENCODING_UNICODE) != 0) {
            // The face may have opened and only lack a Unicode charmap; it is then closed here.
            if (made->face) FT_Done_Face(made->face);
            made->face = nullptr;
            engine::log("GlyphCache: %s cannot be read as a font; its text is not drawn", fontFile.c_str());
        }
    }
    Face* result = made->face ? made.get() : nullptr;
    faces_.emplace(fontFile, std::move(made));
    return result;
}

const GlyphCache::Glyph* GlyphCache::glyph(const std::string& fontFile, float pixelSize, float outline,
                                           char32_t codePoint) {
    // FreeType takes sizes in 1/64 pixel: 12.5 becomes 800. Requests that round to the same number
    // share a picture.
    const int size64 = static_cast<int>(std::lround(pixelSize * 64.0f));
    const int outline64 = outline > 0 ? static_cast<int>(std::lround(outline * 64.0f)) : 0;
    if (size64 <= 0 || size64 > 64 * 2048) return nullptr;
    const auto key = std::make_tuple(fontFile, size64, outline64, codePoint);
    auto found = glyphs_.find(key);
    if (found != glyphs_.end()) return found->second->view.pixels ? found->second.get() : nullptr;

    auto made = std::make_unique<Glyph>();
    Face* f = face(fontFile);
    FT_Glyph picture = nullptr;
    if (f) {
        // The face carries one size at a time for all its glyphs. If setting it fails, the check
        // below leaves the glyph blank.
        if (f->size != size64 && FT_Set_Char_Size(f->face, 0, size64, 72, 72) == 0) f->size = size64;
        const FT_UInt index = FT_Get_Char_Index(f->face, codePoint);
        if (f->size == size64 && FT_Load_Glyph(f->face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
            FT_Get_Glyph(f->face->glyph, &picture) == 0) {
            if (outline64 > 0 && picture->format == FT_GLYPH_FORMAT_OUTLINE) {
                FT_Stroker stroker = nullptr;
                if (FT_Stroker_New(library_, &stroker) == 0) {
                    FT_Stroker_Set(stroker, outline64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
                    // Replaces the glyph by its outer border and frees the old one.
                    FT_Glyph_StrokeBorder(&picture, stroker, 0, 1);
                    FT_Stroker_Done(stroker);
                }
            }
            // On failure the glyph is still the unrendered one and has to be freed.
            if (FT_Glyph_To_Bitmap(&picture, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
                FT_Done_Glyph(picture);
                picture = nullptr;
            }
        }
    }
    if (picture) {
        const FT_BitmapGlyph bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(picture);
        const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
        const int width = static_cast<int>(bitmap.width);
        const int height = static_cast<int>(bitmap.rows);
        if (width > 0 && height > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            made->left = bitmapGlyph->left;
            made->top = bitmapGlyph->top;
            made->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
            for (int y = 0; y < height; ++y) {
                // Bitmap rows may be padded, so they are stepped by pitch, not width.
                const unsigned char* line = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
                for (int x = 0; x < width; ++x)
                    made->pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3] = line[x];
            }
            made->view.pixels = made->pixels.data();
            made->view.width = width;
            made->view.height = height;
        }
        FT_Done_Glyph(picture);
    }
    const Glyph* result = made->view.pixels ? made.get() : nullptr;
    glyphs_.emplace(key, std::move(made));
    return result;
}

}  // namespace engine
