/*
 * Keeps cached pictures alive by holding an extra reference to an object that needs them. An image
 * or file becomes a texture, then a sprite frame covering all of it, and the frame is retained in
 * held_ under the picture's name. The map stores raw pointers, so every entry must match exactly
 * one retain: hold and the copy constructor add them, unprotectCachedImage gives them back, and
 * moves hand them over unchanged.
 */
#include "api/ImagesProtector.h"

#include "engine/storage/FileUtils.h"
#include "engine/textures/Image.h"
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

#include <utility>

namespace zv {
namespace {

// A frame of the whole texture, added to the sprite-frame cache under name.
engine::SpriteFrame* cacheWholeFrame(engine::Texture2D* texture, const std::string& name) {
    // The returned frame carries no reference for the caller; hold takes one right after.
    const engine::Size size = texture->getContentSize();
    engine::SpriteFrame* frame =
        engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, size.width, size.height));
    if (frame) engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
    return frame;
}

}  // namespace

ImagesProtector::ImagesProtector(const ImagesProtector& other) : held_(other.held_) {
    for (auto& entry : held_) entry.second->retain();
}

ImagesProtector& ImagesProtector::operator=(const ImagesProtector& other) {
    if (this == &other) return *this;
    // The copy takes its references before the move assignment releases the old ones, so an object
    // held by both sides never drops to zero in between.
    ImagesProtector copy(other);
    *this = std::move(copy);
    return *this;
}

ImagesProtector::ImagesProtector(ImagesProtector&& other) noexcept : held_(std::move(other.held_)) {
    // A moved-from map has unspecified contents; an entry left in it would be released a second
    // time by the destructor of other.
    other.held_.clear();
}

ImagesProtector& ImagesProtector::operator=(ImagesProtector&& other) noexcept {
    if (this == &other) return *this;
    unprotectAll();
    held_ = std::move(other.held_);
    other.held_.clear();
    return *this;
}

ImagesProtector::~ImagesProtector() { unprotectAll(); }

bool ImagesProtector::isProtected(const std::string& name) const { return held_.count(name) != 0; }

// Callers check isProtected first. For a name already in the map emplace would insert nothing, and
// the retain above it would never be given back.
void ImagesProtector::hold(const std::string& name, engine::Ref* object) {
    object->retain();
    held_.emplace(name, object);
}

void ImagesProtector::protectAndCacheImage(engine::Image* image, const std::string& name) {
    if (!image || isProtected(name)) return;
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(image, name);
    if (!texture) return;
    if (engine::SpriteFrame* frame = cacheWholeFrame(texture, name)) hold(name, frame);
}

void ImagesProtector::protectAndCacheImageFromDisk(const std::string& path) {
    if (path.empty() || isProtected(path)) return;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    // The notice is switched off for the probing below and put back to its former value before the
    // first return that follows.
    const bool notify = files->isNotifyMissingFiles();
    files->setNotifyMissingFiles(false);
    engine::Texture2D* texture = textures->getTextureForKey(path);
    if (!texture) {
        if (!files->findFullPath(path).empty()) {
            texture = textures->addImage(path);
        } else {
            // Even when the file comes from the writable folder, the frame is cached and pinned
            // under path, the name the caller will look up.
            const std::string writable = files->getWritablePath() + path;
            if (files->isFileExist(writable)) texture = textures->addImage(writable);
        }
    }
    files->setNotifyMissingFiles(notify);
    if (!texture) return;
    if (engine::SpriteFrame* frame = cacheWholeFrame(texture, path)) hold(path, frame);
}

void ImagesProtector::protectAndCacheImagesFromDisk(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) protectAndCacheImageFromDisk(path);
}

void ImagesProtector::protectCachedSpriteFrameName(const std::string& name) {
    if (isProtected(name)) return;
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) return;
    // The sprite keeps the frame, and so its texture, alive.
    if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame)) hold(name, sprite);
}

void ImagesProtector::unprotectCachedImage(const std::string& name) {
    auto found = held_.find(name);
    if (found == held_.end()) return;
    // The pointer is saved because erase invalidates found. The entry goes before the release, so
    // code that runs when the object is destroyed finds the map already without it.
    engine::Ref* object = found->second;
    held_.erase(found);
    object->release();
}

void ImagesProtector::unprotectCachedImages(const std::vector<std::string>& names) {
    for (const std::string& name : names) unprotectCachedImage(name);
}

void ImagesProtector::unprotectAll() {
    // The names are copied first because each release erases from held_, which would break a loop
    // over the map and would destroy a key passed by reference.
    std::vector<std::string> names;
    names.reserve(held_.size());
    for (const auto& entry : held_) names.push_back(entry.first);
    for (const std::string& name : names) unprotectCachedImage(name);
}

}  // namespace zv
