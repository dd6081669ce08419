#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Value.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class SpriteFrame;
class Texture2D;

// Sprite frames by name. Sprite sheets come from property lists of the
// usual form: a "frames" dict of frame dicts (formats 0 to 3: "frame",
// "offset", "rotated", "sourceSize", or "textureRect", "spriteOffset",
// "textureRotated", "spriteSourceSize", "aliases", with rectangles written
// "{{x,y},{w,h}}") and a "metadata" dict ("format", "textureFileName").
// The cache holds one reference to each frame; removeUnusedSpriteFrames()
// drops the frames nobody else holds. Main thread only.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Adds or replaces the frame under name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // A frame of the rectangle of the texture under name; null for a null texture.
    SpriteFrame* addSpriteFrameFromTexture(Texture2D* texture, const Rect& rect, const std::string& name);

    // Sprite sheets. The texture is the metadata's "textureFileName" (next
    // to the list, else through the search paths), else the list's name
    // ending in ".png". A sheet already loaded is not read again. False with
    // a log line when the list or its texture cannot be had; single frames
    // that are malformed, hold a number that is not finite or lie outside
    // the texture are skipped with a log line.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // Frames of an already read sheet; source names it in log lines.
    bool addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture, const std::string& source);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    // Null when there is no frame of that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    std::vector<std::string> getSpriteFrameNames() const;
    size_t getSpriteFrameCount() const { return frames_.size(); }

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFramesFromTexture(Texture2D* texture);
    void removeSpriteFrames();
    // Drops every frame held by the cache alone. The director calls it after
    // each transition, before TextureCache::removeUnusedTextures().
    void removeUnusedSpriteFrames();

    // "{x,y}", "{w,h}" and "{{x,y},{w,h}}"; spaces are allowed.
    static bool parseVec2(const std::string& text, Vec2& out);
    static bool parseSize(const std::string& text, Size& out);
    static bool parseRect(const std::string& text, Rect& out);

private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache();

    std::string sheetKey(const std::string& plist) const;
    void forgetEmptySheets();

    std::unordered_map<std::string, SpriteFrame*> frames_;
    // Sheet (full path of its list) to the names of its frames.
    std::map<std::string, std::vector<std::string>> sheets_;
};

}  // namespace engine
