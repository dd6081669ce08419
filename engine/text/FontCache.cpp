/*
 * Opens each font face once per requested path and size and hands out the shared pointer from then
 * on. The map owns one reference per entry, and getFont adds none for the caller, so whoever keeps
 * a font must retain it before removeUnusedFonts runs. One mutex guards the singleton pointer,
 * another the map.
 */
#include "engine/text/FontCache.h"

#include "engine/storage/FileUtils.h"
#include "engine/text/FontFreeType.h"
#include "engine/base/Log.h"

namespace engine {
namespace {
std::mutex instanceMutex;
FontCache* instance = nullptr;
}  // namespace

FontCache* FontCache::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance) instance = new FontCache();
    return instance;
}

void FontCache::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex);
    delete instance;
    instance = nullptr;
}

FontCache::~FontCache() { removeAllFonts(); }

FontFreeType* FontCache::getFont(const std::string& fontPath, float size) {
    // Written as a negation so that a NaN size is refused too; as a map key NaN would break the
    // ordering.
    if (!(size > 0) || size > 4096) {
        engine::log("FontCache: bad font size %g for %s", static_cast<double>(size), fontPath.c_str());
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    const auto key = std::make_pair(fontPath, size);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;

    FontFreeType* font = nullptr;
    const std::string filePath = FileUtils::getInstance()->findFullPath(fontPath);
    if (filePath.empty()) {
        engine::log("FontCache: font %s not found, using the default font", fontPath.c_str());
    } else {
        font = FontFreeType::open(fontPath, filePath, size, false);
        if (!font) engine::log("FontCache: font %s is unreadable, using the default font", filePath.c_str());
    }
    // Stored below under the requested key, so the next request for a missing file skips the
    // search.
    if (!font) font = FontFreeType::open(fontPath, FontFreeType::kDefaultFontPath, size, true);
    if (!font) {
        engine::log("FontCache: the default font %s cannot be read", FontFreeType::kDefaultFontPath);
        return nullptr;
    }
    fonts_[key] = font;
    return font;
}

void FontCache::removeUnusedFonts() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        // A count of 1 is the cache's own reference, so releasing it frees a font no one else
        // holds.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
}

void FontCache::removeAllFonts() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& entry : fonts_) entry.second->release();
    fonts_.clear();
}

size_t FontCache::getFontCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return fonts_.size();
}

}  // namespace engine
