#pragma once

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Image;
class Texture2D;

// Textures by key. A texture loaded from a file is keyed by its full path;
// one made from a decoded image by the key the caller gives. The cache
// holds one reference to each; removeUnusedTextures() drops those that
// nobody else holds, so textures retained elsewhere ("pinned") survive it.
class TextureCache {
public:
    static TextureCache* getInstance();
    static void destroyInstance();

    // The cached texture of the file, found through the search paths, or a
    // new one decoded from it; null when the file is missing or bad. The
    // pictures of the resource root (not of the writable folder) are
    // decoded when first drawn: their headers are checked here.
    Texture2D* addImage(const std::string& path);
    // The texture already under key, or a new one made from image.
    Texture2D* addImage(Image* image, const std::string& key);

    // By the key as given, else by the full path the key names.
    Texture2D* getTextureForKey(const std::string& key) const;
    // The key a texture is held under; empty when it is not cached.
    std::string getKeyForTexture(const Texture2D* texture) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    // Drops every texture held by the cache alone. The director calls it
    // after each transition, after SpriteFrameCache::removeUnusedSpriteFrames().
    void removeUnusedTextures();

    size_t getTextureCount() const;
    std::vector<std::string> getKeys() const;

private:
    TextureCache() = default;
    ~TextureCache();

    std::string resolveKey(const std::string& key) const;
    // A texture whose decoding waits for its first use, for a PNG or JPEG
    // file of the resource root; null for any other file.
    static Texture2D* deferredTexture(const std::string& fullPath);

    mutable std::recursive_mutex mutex_;
    std::unordered_map<std::string, Texture2D*> textures_;
};

}  // namespace engine
