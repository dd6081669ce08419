/*
 * Reads the text form of a bitmap font description, line by line, into tables of pages, characters
 * and kerning pairs. The create functions find and load the text and give back an object only when
 * parse succeeds. For each line parse calls splitLine to get a tag and its fields, then takes the
 * numbers through intField and inRange before storing them. A bad common or page line fails the
 * whole font, while a bad character or kerning line is logged and skipped. The two getters at the
 * end just look up what parse has stored.
 */
#include "engine/text/BMFontConfiguration.h"

#include "engine/storage/FileUtils.h"
#include "engine/base/Log.h"

#include <charconv>
#include <sstream>

namespace engine {
namespace {

using Fields = std::map<std::string, std::string>;

// "tag key=value key="quoted value" ..." into the tag and its fields.
std::string splitLine(const std::string& line, Fields& fields) {
    // The caller reuses one map for all lines, so fields of the line before must go. Example: page
    // id=0 file="a b.png" returns "page" with id as "0" and file as "a b.png".
    fields.clear();
    size_t i = 0;
    const size_t n = line.size();
    auto skipSpaces = [&] {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skipSpaces();
    const size_t tagStart = i;
    while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    const std::string tag = line.substr(tagStart, i - tagStart);
    // Each pass moves i forward: skipSpaces stops at a character that is not blank, and that is
    // then taken as part of a key or as the "=".
    for (;;) {
        skipSpaces();
        if (i >= n) break;
        const size_t keyStart = i;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        const std::string key = line.substr(keyStart, i - keyStart);
        std::string value;
        if (i < n && line[i] == '=') {
            ++i;
            if (i < n && line[i] == '"') {
                const size_t close = line.find('"', i + 1);
                // A quoted value may hold blanks and ends at the next quote, with no escapes. If
                // the closing quote is missing, the rest of the line is the value.
                const size_t end = close == std::string::npos ? n : close;
                value = line.substr(i + 1, end - i - 1);
                i = close == std::string::npos ? n : close + 1;
            } else {
                const size_t valueStart = i;
                while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
                value = line.substr(valueStart, i - valueStart);
            }
        }
        // A word without "=" is stored with an empty value, a value without a name is dropped, and
        // of a repeated key the last one stays.
        if (!key.empty()) fields[key] = value;
    }
    return tag;
}

// A missing optional field is a success that leaves out untouched, so callers set their default
// before the call. A field that is present must be a whole number even when optional: "", "1.5"
// and "+3" all fail.
bool intField(const Fields& fields, const char* key, long long& out, bool required) {
    auto it = fields.find(key);
    if (it == fields.end()) return !required;
    const std::string& text = it->second;
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Both ends are included. Callers check with it before narrowing to int or char32_t, so the casts
// cannot change a value.
bool inRange(long long v, long long lo, long long hi) { return v >= lo && v <= hi; }

}  // namespace

BMFontConfiguration* BMFontConfiguration::create(const std::string& fntFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(fntFile);
    if (fullPath.empty()) return nullptr;
    std::string text;
    if (!files->readFile(fullPath, text)) return nullptr;
    // The full path is passed on, not the name asked for, because parse takes the folder of the
    // page images from it.
    return createWithContent(text, fullPath);
}

// Both ways out give up the reference made by new: at once on failure, through autorelease on
// success. A caller that keeps the result needs a reference of its own.
BMFontConfiguration* BMFontConfiguration::createWithContent(const std::string& text, const std::string& fntPath) {
    BMFontConfiguration* config = new BMFontConfiguration();
    if (!config->parse(text, fntPath)) {
        config->release();
        return nullptr;
    }
    config->autorelease();
    return config;
}

bool BMFontConfiguration::parse(const std::string& text, const std::string& fntPath) {
    const size_t slash = fntPath.rfind('/');
    // Page images are named relative to the font file: for "fonts/a.fnt" the folder is "fonts/",
    // and the page file "a.png" becomes "fonts/a.png". A path without a slash leaves the name as
    // it is.
    const std::string folder = slash == std::string::npos ? std::string() : fntPath.substr(0, slash + 1);
    std::istringstream lines(text);
    std::string line;
    bool haveCommon = false;
    int lineNumber = 0;
    Fields fields;
    while (std::getline(lines, line)) {
        ++lineNumber;
        // Lines with a tag not handled below, blank lines among them, are passed over without a
        // message.
        const std::string tag = splitLine(line, fields);
        if (tag == "info") {
            faceName_ = fields.count("face") ? fields["face"] : std::string();
            long long size = 0;
            // A negative size counts by its amount, so -32 gives 32. A size that is bad or out of
            // range does not fail the font; fontSize_ just keeps its value.
            if (intField(fields, "size", size, false) && inRange(size, -100000, 100000))
                fontSize_ = static_cast<int>(size < 0 ? -size : size);
        } else if (tag == "common") {
            // Only lineHeight must be there; the others stay 0 when missing. All are checked
            // before the first member is set, so a bad line changes nothing.
            long long lineHeight = 0, base = 0, scaleW = 0, scaleH = 0;
            if (!intField(fields, "lineHeight", lineHeight, true) || !intField(fields, "base", base, false) ||
                !intField(fields, "scaleW", scaleW, false) || !intField(fields, "scaleH", scaleH, false) ||
                !inRange(lineHeight, 0, 100000) || !inRange(base, -100000, 100000) ||
                !inRange(scaleW, 0, 100000) || !inRange(scaleH, 0, 100000)) {
                engine::log("BMFontConfiguration: bad common line %d in %s", lineNumber, fntPath.c_str());
                return false;
            }
            lineHeight_ = static_cast<int>(lineHeight);
            base_ = static_cast<int>(base);
            scaleW_ = static_cast<int>(scaleW);
            scaleH_ = static_cast<int>(scaleH);
            haveCommon = true;
        } else if (tag == "page") {
            long long id = 0;
            if (!intField(fields, "id", id, true) || !inRange(id, 0, 1000) || !fields.count("file") ||
                fields["file"].empty()) {
                engine::log("BMFontConfiguration: bad page line %d in %s", lineNumber, fntPath.c_str());
                return false;
            }
            // A second line with the same id replaces the first.
            pages_[static_cast<int>(id)] = folder + fields["file"];
        } else if (tag == "char") {
            // Only the id is required. A character without width and height, such as a space, gets
            // an empty rectangle but can still have an advance.
            long long id = 0, x = 0, y = 0, w = 0, h = 0, xo = 0, yo = 0, xa = 0, page = 0;
            const bool ok = intField(fields, "id", id, true) && intField(fields, "x", x, false) &&
                            intField(fields, "y", y, false) && intField(fields, "width", w, false) &&
                            intField(fields, "height", h, false) && intField(fields, "xoffset", xo, false) &&
                            intField(fields, "yoffset", yo, false) && intField(fields, "xadvance", xa, false) &&
                            intField(fields, "page", page, false) && inRange(id, 0, 0x10FFFF) &&
                            inRange(x, 0, 100000) && inRange(y, 0, 100000) && inRange(w, 0, 100000) &&
                            inRange(h, 0, 100000) && inRange(xo, -100000, 100000) && inRange(yo, -100000, 100000) &&
                            inRange(xa, -100000, 100000) && inRange(page, 0, 1000);
            if (!ok) {
                engine::log("BMFontConfiguration: bad char line %d in %s skipped", lineNumber, fntPath.c_str());
                continue;
            }
            BMFontDef def;
            def.id = static_cast<char32_t>(id);
            def.rect = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
            def.xOffset = static_cast<int>(xo);
            def.yOffset = static_cast<int>(yo);
            def.xAdvance = static_cast<int>(xa);
            def.page = static_cast<int>(page);
            characters_[def.id] = def;
        } else if (tag == "kerning") {
            long long first = 0, second = 0, amount = 0;
            if (!intField(fields, "first", first, true) || !intField(fields, "second", second, true) ||
                !intField(fields, "amount", amount, true) || !inRange(first, 0, 0x10FFFF) ||
                !inRange(second, 0, 0x10FFFF) || !inRange(amount, -100000, 100000)) {
                engine::log("BMFontConfiguration: bad kerning line %d in %s skipped", lineNumber, fntPath.c_str());
                continue;
            }
            // The order of the pair matters: the amount for "A" then "V" is not used for "V" then
            // "A".
            kernings_[{static_cast<char32_t>(first), static_cast<char32_t>(second)}] = static_cast<int>(amount);
        }
    }
    // Checked after the last line because the tags may come in any order. When both are missing
    // the message names the common line.
    if (!haveCommon || pages_.empty()) {
        engine::log("BMFontConfiguration: %s has no %s line", fntPath.c_str(), haveCommon ? "page" : "common");
        return false;
    }
    return true;
}

// The pointer leads into this object's own table, so it must not be used after the object is gone.
// Null means the font has no such character.
const BMFontDef* BMFontConfiguration::getCharacter(char32_t id) const {
    auto it = characters_.find(id);
    return it == characters_.end() ? nullptr : &it->second;
}

// Most pairs have no entry, so a missing one is no error and simply means no adjustment.
int BMFontConfiguration::getKerning(char32_t first, char32_t second) const {
    auto it = kernings_.find({first, second});
    return it == kernings_.end() ? 0 : it->second;
}

}  // namespace engine
