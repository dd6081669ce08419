#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

namespace engine {

// One character of a bitmap font: its rectangle in the page texture, the
// offsets from the pen to the rectangle's top left and the pen advance.
struct BMFontDef {
    char32_t id = 0;
    Rect rect;
    int xOffset = 0;
    int yOffset = 0;
    int xAdvance = 0;
    int page = 0;
};

// A bitmap font in the AngelCode text format (.fnt): "info", "common"
// (lineHeight, base, scaleW, scaleH), "page" (id, file), "char" and
// "kerning" lines. A file without a "common" line or a page fails; single
// malformed "char" or "kerning" lines are skipped with a log line.
class BMFontConfiguration : public Ref {
public:
    // Autoreleased; the file is found through the search paths. Null on failure.
    static BMFontConfiguration* create(const std::string& fntFile);
    // Parses text; page files are taken relative to fntPath's folder.
    static BMFontConfiguration* createWithContent(const std::string& text, const std::string& fntPath);

    const std::string& getFaceName() const { return faceName_; }
    int getFontSize() const { return fontSize_; }
    int getLineHeight() const { return lineHeight_; }
    int getBase() const { return base_; }
    int getScaleW() const { return scaleW_; }
    int getScaleH() const { return scaleH_; }
    // Page id to the page texture's path.
    const std::map<int, std::string>& getPages() const { return pages_; }
    // The first page's texture path.
    std::string getAtlasName() const { return pages_.empty() ? std::string() : pages_.begin()->second; }

    const std::unordered_map<char32_t, BMFontDef>& getCharacters() const { return characters_; }
    const BMFontDef* getCharacter(char32_t id) const;
    int getKerning(char32_t first, char32_t second) const;
    size_t getKerningCount() const { return kernings_.size(); }

protected:
    BMFontConfiguration() = default;

private:
    bool parse(const std::string& text, const std::string& fntPath);

    std::string faceName_;
    int fontSize_ = 0;
    int lineHeight_ = 0;
    int base_ = 0;
    int scaleW_ = 0;
    int scaleH_ = 0;
    std::map<int, std::string> pages_;
    std::unordered_map<char32_t, BMFontDef> characters_;
    std::map<std::pair<char32_t, char32_t>, int> kernings_;
};

}  // namespace engine
