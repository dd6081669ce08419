/*
 * Loads sprite sheets and keeps their frames by name. Each file loader finds the sheet and its
 * texture, then passes both to addSpriteFramesWithDictionary, which checks the entries and stores
 * the good ones. frames_ holds one reference for each name, and sheets_ lists the names that came
 * from each source, under its full path for files. The two must stay in step: code that takes
 * names out of frames_ ends with forgetEmptySheets, or clears both maps, so that a sheet whose
 * frames are gone can be loaded again.
 */
#include "engine/scene/SpriteFrameCache.h"

#include "engine/storage/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace engine {
namespace {

SpriteFrameCache* instance = nullptr;

// A tiny cursor over a geometry string without spaces.
struct Reader {
    std::string text;
    size_t at = 0;

    // Moves past the character on a match and stays put otherwise, so calls can be chained with &&
    // and stop at the first mismatch.
    bool expect(char c) {
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    // Parses at the cursor and moves it past the number. from_chars ignores the locale, so the
    // decimal sign is a point everywhere. It also accepts "inf" and "nan", which the isfinite test
    // turns away.
    bool number(float& out) {
        const char* begin = text.data() + at;
        const char* end = text.data() + text.size();
        auto result = std::from_chars(begin, end, out);
        if (result.ec != std::errc() || result.ptr == begin || !std::isfinite(out)) return false;
        at += static_cast<size_t>(result.ptr - begin);
        return true;
    }
    // Reads "{a,b}" and leaves the cursor after the closing brace. A failure may come after the
    // first number was written, so callers parse into a temporary.
    bool pair(float& a, float& b) { return expect('{') && number(a) && expect(',') && number(b) && expect('}'); }
    // Checked after a parse to reject trailing text such as "{1,2}x".
    bool done() const { return at == text.size(); }
};

// Blanks are dropped up front, so "{ 1, 2 }" is read as "{1,2}" and the parser need not skip them.
Reader readerOf(const std::string& text) {
    Reader reader;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') reader.text.push_back(c);
    return reader;
}

// A missing key gives the shared null value instead of an end iterator, so lookups can be made
// without testing each one. The result is a reference into the map, which must outlive its use.
const Value& member(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? Value::Null : it->second;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    // The slash is kept, so a file name can be appended directly: "ui/menu.plist" gives "ui/", and
    // a bare name gives an empty folder.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withPngEnding(const std::string& plist) {
    const size_t dot = plist.rfind('.');
    const size_t slash = plist.rfind('/');
    // A dot before the last slash belongs to a folder, not an ending: "ui.v2/menu" becomes
    // "ui.v2/menu.png", while "ui/menu.plist" becomes "ui/menu.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return plist + ".png";
    return plist.substr(0, dot) + ".png";
}

}  // namespace

bool SpriteFrameCache::parseVec2(const std::string& text, Vec2& out) {
    Reader reader = readerOf(text);
    Vec2 value;
    if (!reader.pair(value.x, value.y) || !reader.done()) return false;
    // Written only after the whole text has parsed, so a failure leaves the caller's value as it
    // was.
    out = value;
    return true;
}

bool SpriteFrameCache::parseSize(const std::string& text, Size& out) {
    Reader reader = readerOf(text);
    Size value;
    if (!reader.pair(value.width, value.height) || !reader.done()) return false;
    out = value;
    return true;
}

// Reads "{{x,y},{w,h}}". For "{{2,3},{10,20}}" the outer brace is taken first, then the pair 2,3,
// the comma, the pair 10,20 and the last brace. As with the other parsers, out changes on success
// alone.
bool SpriteFrameCache::parseRect(const std::string& text, Rect& out) {
    Reader reader = readerOf(text);
    Rect value;
    if (!reader.expect('{') || !reader.pair(value.origin.x, value.origin.y) || !reader.expect(',') ||
        !reader.pair(value.size.width, value.size.height) || !reader.expect('}') || !reader.done())
        return false;
    out = value;
    return true;
}

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!instance) instance = new SpriteFrameCache();
    return instance;
}

// Deleting the cache releases its frames through the destructor. A later getInstance makes a new,
// empty cache.
void SpriteFrameCache::destroyInstance() {
    delete instance;
    instance = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    // Retained before the old holder of the name is released, so adding the same frame again under
    // its own name cannot destroy it.
    frame->retain();
    auto it = frames_.find(name);
    if (it != frames_.end()) {
        it->second->release();
        it->second = frame;
    } else {
        frames_[name] = frame;
    }
}

// The frame is returned even when the name is empty and nothing was stored; then no reference of
// the cache keeps it alive.
SpriteFrame* SpriteFrameCache::addSpriteFrameFromTexture(Texture2D* texture, const Rect& rect,
                                                         const std::string& name) {
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rect);
    if (frame) addSpriteFrame(frame, name);
    return frame;
}

// Using the full path makes different spellings of one file share an entry. When no file is found
// the text itself is the key, which lets sheets added from a dictionary under a free source name
// be found again.
std::string SpriteFrameCache::sheetKey(const std::string& plist) const {
    const std::string fullPath = FileUtils::getInstance()->findFullPath(plist);
    return fullPath.empty() ? plist : fullPath;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return sheets_.count(sheetKey(plist)) > 0;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    if (isSpriteFramesWithFileLoaded(plist)) return true;
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(plist);
    if (fullPath.empty()) return false;
    const ValueMap sheet = files->getValueMapFromFile(fullPath);
    if (sheet.empty()) return false;

    std::string texturePath;
    const ValueMap& metadata = member(sheet, "metadata").asValueMap();
    const std::string textureName = member(metadata, "textureFileName").asString();
    if (!textureName.empty()) {
        const std::string besideList = folderOf(fullPath) + textureName;
        // A texture in the sheet's own folder wins; otherwise the bare name goes to the texture
        // cache.
        texturePath = files->isFileExist(besideList) ? besideList : textureName;
    } else {
        texturePath = withPngEnding(fullPath);
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(texturePath);
    if (!texture) {
        engine::log("SpriteFrameCache: no texture %s for %s", texturePath.c_str(), plist.c_str());
        return false;
    }
    return addSpriteFramesWithDictionary(sheet, texture, fullPath);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName) {
    if (isSpriteFramesWithFileLoaded(plist)) return true;
    TextureCache* textures = TextureCache::getInstance();
    Texture2D* texture = nullptr;
    // Here the name as given is tried first and the sheet's folder second, the reverse of the
    // loader that reads the name from the metadata.
    if (FileUtils::getInstance()->isFileExist(textureFileName)) {
        texture = textures->addImage(textureFileName);
    } else {
        const std::string fullPath = FileUtils::getInstance()->findFullPath(plist);
        const std::string besideList = folderOf(fullPath) + textureFileName;
        // When neither place has the file, the name as given is still passed on, and a null result
        // is logged below.
        texture = textures->addImage(!fullPath.empty() && FileUtils::getInstance()->isFileExist(besideList)
                                         ? besideList
                                         : textureFileName);
    }
    if (!texture) {
        engine::log("SpriteFrameCache: no texture %s for %s", textureFileName.c_str(), plist.c_str());
        return false;
    }
    return addSpriteFramesWithFile(plist, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (isSpriteFramesWithFileLoaded(plist)) return true;
    if (!texture) return false;
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(plist);
    if (fullPath.empty()) return false;
    const ValueMap sheet = files->getValueMapFromFile(fullPath);
    if (sheet.empty()) return false;
    return addSpriteFramesWithDictionary(sheet, texture, fullPath);
}

// Faults in the sheet as a whole return false before anything is stored. A fault in one entry
// skips that entry with a log line, and the rest still load. Names already in the cache are
// replaced by the new frames.
bool SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture,
                                                     const std::string& source) {
    if (!texture) return false;
    const Value& framesValue = member(sheet, "frames");
    if (framesValue.getType() != Value::Type::MAP) {
        engine::log("SpriteFrameCache: %s has no \"frames\" dict", source.c_str());
        return false;
    }
    const ValueMap& metadata = member(sheet, "metadata").asValueMap();
    const Value& formatValue = member(metadata, "format");
    // A sheet that states no format is read as format 0.
    const int format = formatValue.isNull() ? 0 : formatValue.asInt();
    if (format < 0 || format > 3) {
        engine::log("SpriteFrameCache: %s has the unknown format %d", source.c_str(), format);
        return false;
    }
    // Pixel sizes, because the rectangles are checked in texture pixels.
    const float textureWidth = static_cast<float>(texture->getPixelsWide());
    const float textureHeight = static_cast<float>(texture->getPixelsHigh());
    std::vector<std::string> names;

    for (const auto& item : framesValue.asValueMap()) {
        const std::string& name = item.first;
        const Value& entry = item.second;
        // Only logs; each use must be followed by continue.
        auto skip = [&](const char* why) {
            engine::log("SpriteFrameCache: frame %s of %s skipped: %s", name.c_str(), source.c_str(), why);
        };
        if (entry.getType() != Value::Type::MAP) {
            skip("not a dict");
            continue;
        }
        const ValueMap& frame = entry.asValueMap();
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size original;
        std::vector<std::string> aliases;
        // Format 0 keeps each number under a key of its own, while the later formats pack them
        // into strings such as "{{2,3},{10,20}}". It has no turned frames or aliases here.
        if (format == 0) {
            const char* keys[] = {"x", "y", "width", "height"};
            bool numbers = true;
            // One missing or non-numeric key turns the flag false, and the && keeps it so.
            for (const char* key : keys) numbers = numbers && member(frame, key).isNumber();
            if (!numbers) {
                skip("x, y, width or height missing");
                continue;
            }
            rect = Rect(member(frame, "x").asFloat(), member(frame, "y").asFloat(), member(frame, "width").asFloat(),
                        member(frame, "height").asFloat());
            offset = Vec2(member(frame, "offsetX").asFloat(), member(frame, "offsetY").asFloat());
            // The sign is dropped, so an original width of -64 counts as 64.
            original = Size(std::fabs(member(frame, "originalWidth").asFloat()),
                            std::fabs(member(frame, "originalHeight").asFloat()));
        } else {
            // Format 3 has its own key names; formats 1 and 2 share the older ones. Rotation is
            // read from format 2 on, so a "rotated" key in a format 1 sheet has no effect.
            const bool three = format == 3;
            if (!parseRect(member(frame, three ? "textureRect" : "frame").asString(), rect)) {
                skip("bad or missing rectangle");
                continue;
            }
            rotated = format >= 2 && member(frame, three ? "textureRotated" : "rotated").asBool();
            const Value& offsetValue = member(frame, three ? "spriteOffset" : "offset");
            // The offset may be absent, but one that is present and malformed skips the frame. The
            // source size below follows the same rule.
            if (!offsetValue.isNull() && !parseVec2(offsetValue.asString(), offset)) {
                skip("bad offset");
                continue;
            }
            const Value& sizeValue = member(frame, three ? "spriteSourceSize" : "sourceSize");
            if (!sizeValue.isNull() && !parseSize(sizeValue.asString(), original)) {
                skip("bad source size");
                continue;
            }
            if (three)
                for (const Value& alias : member(frame, "aliases").asValueVector()) aliases.push_back(alias.asString());
        }
        const float numbers[] = {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height,
                                 offset.x,      offset.y,      original.width,  original.height};
        // Must come before the bounds test: comparisons with NaN are false, so a NaN would slip
        // through it.
        if (!std::all_of(std::begin(numbers), std::end(numbers), [](float n) { return std::isfinite(n); })) {
            skip("a position or size is not a finite number");
            continue;
        }
        // With no original size given, the frame is treated as untrimmed.
        if (original.width == 0 && original.height == 0) original = rect.size;
        // A turned frame covers height by width texels. A 30 by 50 rectangle at x = 100 in a
        // texture 140 wide ends at 130 when upright and fits, but ends at 150 when turned and is
        // skipped.
        const float coveredWidth = rotated ? rect.size.height : rect.size.width;
        const float coveredHeight = rotated ? rect.size.width : rect.size.height;
        if (rect.size.width < 0 || rect.size.height < 0 || rect.origin.x < 0 || rect.origin.y < 0 ||
            rect.origin.x + coveredWidth > textureWidth || rect.origin.y + coveredHeight > textureHeight) {
            skip("outside the texture");
            continue;
        }
        SpriteFrame* made = SpriteFrame::createWithTexture(texture, rect, rotated, offset, original);
        // The frame is autoreleased, and this call gives it the reference that makes it last. Each
        // alias below adds one more to the same frame.
        addSpriteFrame(made, name);
        names.push_back(name);
        for (const std::string& alias : aliases) {
            if (alias.empty()) continue;
            addSpriteFrame(made, alias);
            names.push_back(alias);
        }
    }
    // The names are appended, so a second dictionary under the same source extends the list. The
    // entry is made even when no frame was usable, and the source then counts as loaded until a
    // removal drops empty sheets.
    std::vector<std::string>& known = sheets_[source];
    known.insert(known.end(), names.begin(), names.end());
    return true;
}

// The pointer is borrowed: a caller that keeps the frame beyond the cache's hold must retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

std::vector<std::string> SpriteFrameCache::getSpriteFrameNames() const {
    std::vector<std::string> names;
    for (const auto& entry : frames_) names.push_back(entry.first);
    // The map has no fixed order, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// Drops each sheet none of whose names is in frames_ any more. One name left is enough to keep the
// sheet marked as loaded.
void SpriteFrameCache::forgetEmptySheets() {
    for (auto it = sheets_.begin(); it != sheets_.end();) {
        const bool anyLeft = std::any_of(it->second.begin(), it->second.end(),
                                         [this](const std::string& name) { return frames_.count(name) > 0; });
        it = anyLeft ? std::next(it) : sheets_.erase(it);
    }
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) return;
    SpriteFrame* frame = it->second;
    // Erased before the release, so the map does not hold a pointer to a frame that may just have
    // been destroyed.
    frames_.erase(it);
    frame->release();
    forgetEmptySheets();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto sheet = sheets_.find(sheetKey(plist));
    if (sheet == sheets_.end()) return;
    // Copied, because erasing the sheet destroys its list. Names that were removed one by one
    // earlier are passed over in the loop.
    const std::vector<std::string> names = sheet->second;
    sheets_.erase(sheet);
    for (const std::string& name : names) {
        auto it = frames_.find(name);
        if (it == frames_.end()) continue;
        SpriteFrame* frame = it->second;
        frames_.erase(it);
        frame->release();
    }
    // Another sheet may have listed the same names and be empty now.
    forgetEmptySheets();
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
    for (auto it = frames_.begin(); it != frames_.end();) {
        if (it->second->getTexture() == texture) {
            it->second->release();
            // erase returns the next entry, so the loop steps forward by hand only when nothing
            // was removed.
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
    forgetEmptySheets();
}

// The frames are swapped out first, so both maps are already empty while the releases run and
// anything they set off sees a consistent cache.
void SpriteFrameCache::removeSpriteFrames() {
    std::unordered_map<std::string, SpriteFrame*> dropped;
    dropped.swap(frames_);
    sheets_.clear();
    for (auto& entry : dropped) entry.second->release();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // A frame held under several names (aliases) counts one reference per name.
    std::unordered_map<SpriteFrame*, unsigned> heldByCache;
    for (const auto& entry : frames_) ++heldByCache[entry.second];
    std::vector<SpriteFrame*> unused;
    // A frame with a name and two aliases is held 3 times by the cache. A reference count of 3
    // means nobody else has it; a sprite showing it makes 4, and it stays. A frame still waiting
    // in the autorelease pool also has one more and counts as used.
    for (const auto& [frame, count] : heldByCache)
        if (frame->getReferenceCount() == count) unused.push_back(frame);
    if (unused.empty()) return;
    // Removal waits until the list is complete, as each release lowers the count that the test
    // compares. All names of an unused frame go together.
    for (auto it = frames_.begin(); it != frames_.end();) {
        if (std::find(unused.begin(), unused.end(), it->second) != unused.end()) {
            it->second->release();
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
    forgetEmptySheets();
}

}  // namespace engine
