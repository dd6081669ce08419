#pragma once

#include <string>

namespace engine {

// Which glyphs a TrueType label prepares: those its texts need (DYNAMIC) or
// a fixed set.
enum class GlyphCollection { DYNAMIC, NEHE, ASCII, CUSTOM };

// How a label uses a TrueType font: the file (through the search paths),
// the size in points, the glyph set, signed-distance-field rendering, an
// outline of its own (0: none) and the styles.
struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12;
    GlyphCollection glyphs = GlyphCollection::DYNAMIC;
    std::string customGlyphs;
    bool distanceFieldEnabled = false;
    int outlineSize = 0;
    bool italics = false;
    bool bold = false;
    bool underline = false;
    bool strikethrough = false;

    TTFConfig(const std::string& filePath = std::string(), float size = 12,
              GlyphCollection glyphCollection = GlyphCollection::DYNAMIC, const char* customGlyphCollection = nullptr,
              bool useDistanceField = false, int outline = 0, bool useItalics = false, bool useBold = false,
              bool useUnderline = false, bool useStrikethrough = false)
        : fontFilePath(filePath),
          fontSize(size),
          glyphs(glyphCollection),
          customGlyphs(customGlyphCollection ? customGlyphCollection : ""),
          distanceFieldEnabled(useDistanceField),
          outlineSize(outline),
          italics(useItalics),
          bold(useBold),
          underline(useUnderline),
          strikethrough(useStrikethrough) {}
};

}  // namespace engine
