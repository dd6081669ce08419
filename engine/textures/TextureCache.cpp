/*
 * Shares textures through a map from key to a counted reference, so that asking twice for a
 * picture loads it once. addImage(path) looks in the map, then tries a texture with deferred
 * decoding, and otherwise decodes the file at once. The reference that comes with new passes to
 * the map, and each removal method gives it back with release(); returned pointers carry no
 * reference of their own. A recursive mutex guards the map, and a separate one guards the single
 * instance.
 */
#include "engine/textures/TextureCache.h"

#include "engine/storage/FileUtils.h"
#include "engine/textures/Image.h"
#include "engine/base/Log.h"
#include "engine/textures/Texture2D.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {
std::mutex instanceMutex;
TextureCache* instance = nullptr;
}  // namespace

TextureCache* TextureCache::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance) instance = new TextureCache();
    return instance;
}

// Deleting the instance releases its textures through the destructor. Pointers got earlier from
// getInstance() are then invalid, and the next call makes a new, empty cache.
void TextureCache::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex);
    delete instance;
    instance = nullptr;
}

TextureCache::~TextureCache() { removeAllTextures(); }

// Callers already hold mutex_. The empty string stands for not found, which works because both
// addImage() methods refuse empty keys.
std::string TextureCache::resolveKey(const std::string& key) const {
    if (textures_.count(key)) return key;
    const std::string fullPath = FileUtils::getInstance()->findFullPath(key);
    if (!fullPath.empty() && textures_.count(fullPath)) return fullPath;
    return std::string();
}

Texture2D* TextureCache::addImage(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (path.empty()) return nullptr;
    // Looked up twice: as given, which spares the path search and finds keys chosen by callers,
    // then by full path, so that two spellings of one file share a texture.
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second;
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) return nullptr;
    it = textures_.find(fullPath);
    if (it != textures_.end()) return it->second;

    Texture2D* texture = deferredTexture(fullPath);
    if (texture) {
        textures_[fullPath] = texture;
        return texture;
    }
    // Reached for files outside the resource root and also when the deferred attempt failed, so a
    // file whose header readLayout() rejects still gets a full decode.
    Image* image = new Image();
    if (image->initWithImageFile(fullPath)) {
        texture = new Texture2D();
        if (texture->initWithImage(image)) {
            textures_[fullPath] = texture;
        } else {
            texture->release();
            texture = nullptr;
        }
    }
    image->release();
    if (!texture) engine::log("TextureCache: cannot load %s", path.c_str());
    return texture;
}

Texture2D* TextureCache::deferredTexture(const std::string& fullPath) {
    FileUtils* files = FileUtils::getInstance();
    // Both folders matter because the writable one may lie inside the root; its files are then
    // still decoded at once.
    const std::string root = files->getResourceRootPath();
    const std::string writable = files->getWritablePath();
    const auto under = [&fullPath](const std::string& folder) {
        return !folder.empty() && fullPath.compare(0, folder.size(), folder) == 0;
    };
    // Only the game's own pictures: a bad downloaded one must fail here.
    if (!under(root) || under(writable)) return nullptr;
    std::vector<unsigned char> bytes = files->getDataFromFile(fullPath);
    if (bytes.empty()) return nullptr;
    Texture2D* texture = new Texture2D();
    if (!texture->initWithEncodedData(std::move(bytes), fullPath)) {
        texture->release();
        return nullptr;
    }
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (key.empty()) return nullptr;
    auto it = textures_.find(key);
    // An existing key wins and image is ignored, so new pixels need the old entry removed first.
    if (it != textures_.end()) return it->second;
    if (!image) return nullptr;
    Texture2D* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const std::string found = resolveKey(key);
    return found.empty() ? nullptr : textures_.at(found);
}

std::string TextureCache::getKeyForTexture(const Texture2D* texture) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (const auto& [key, held] : textures_)
        if (held == texture) return key;
    return std::string();
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second == texture) {
            it->second->release();
            // erase() returns the next entry; stepping the erased iterator would be undefined.
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const std::string found = resolveKey(key);
    if (found.empty()) return;
    Texture2D* texture = textures_.at(found);
    textures_.erase(found);
    texture->release();
}

void TextureCache::removeAllTextures() {
    std::unordered_map<std::string, Texture2D*> dropped;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        dropped.swap(textures_);
    }
    // Released after this method's lock is gone, with the map already emptied, so a texture's
    // destruction cannot disturb the loop.
    for (auto& entry : dropped) entry.second->release();
}

void TextureCache::removeUnusedTextures() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own reference. A texture handed out but not retained also
        // counts 1, so its pointer does not outlive this call.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

size_t TextureCache::getTextureCount() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return textures_.size();
}

std::vector<std::string> TextureCache::getKeys() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    std::vector<std::string> keys;
    for (const auto& entry : textures_) keys.push_back(entry.first);
    // The map has no fixed order; sorting makes the result repeatable.
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace engine
