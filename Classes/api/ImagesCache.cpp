/*
 * Loads pictures from the network or from saved files and keeps them under the names the game asks
 * for. Each decoded image goes two ways: the protector makes and pins a texture and sprite frame,
 * and held_ keeps the image itself, so releasing a name has to undo both. For downloads the cache
 * builds one URL list per resolution and hands all of them to the downloader, whose item callback
 * decodes each picture and answers whether it was usable.
 */
#include "api/ImagesCache.h"

#include "api/ImageDefended.h"
#include "core/config/Config.h"
#include "core/Lib.h"
#include "core/log/ZVLog.h"
#include "engine/storage/FileUtils.h"
#include "engine/textures/Image.h"

#include <memory>

namespace zv::newclass {

// The order matters: getLowerResPaths walks from the device's own entry towards the front to find
// lower resolutions.
const std::vector<std::string> devices = {"/iphone4s/", "/iphone5/",     "/ipad/",
                                          "/iphone6/",  "/iphone6plus/", "/ipadair/"};

namespace {

// Cuts the query string off, so it does not reach the log; a URL without one is returned whole.
std::string loggable(const std::string& url) { return url.substr(0, url.find('?')); }

}  // namespace

void getLowerResPaths(const std::vector<std::string>& urls, std::vector<std::vector<std::string>>& levels) {
    levels.clear();
    levels.push_back(urls);
    const std::string& type = Config::getInstance()->getDeviceType();
    // No device type yet: "//" would match the URLs' scheme.
    if (type.empty()) return;
    const std::string current = "/" + type + "/";
    size_t position = 0;
    while (position < devices.size() && devices[position] != current) ++position;
    // For device type ipad, position is 2, so level 1 uses /iphone5/ and level 2 uses /iphone4s/.
    // The lowest device has position 0 and adds no level.
    for (size_t k = 1; k <= position; ++k) {
        const std::string& lower = devices[position - k];
        std::vector<std::string> level;
        level.reserve(urls.size());
        for (const std::string& url : urls) {
            const size_t at = url.find(current);
            // Only the first occurrence is replaced: pics/ipad/a.png has it at 4, which gives pics
            // + /iphone5/ + a.png. An unchanged URL is still pushed, so index i means the same
            // picture on every level.
            level.push_back(at == std::string::npos ? url : url.substr(0, at) + lower + url.substr(at + current.size()));
        }
        levels.push_back(std::move(level));
    }
}

ImagesCache::ImagesCache(const ImagesCache& other)
    : protector_(other.protector_),
      downloader_(other.downloader_),
      held_(other.held_),
      failedListener_(other.failedListener_),
      background_(other.background_) {
    // Set again here so that the downloader's flag agrees with background_ in the copy.
    downloader_.background = background_;
}

ImagesCache& ImagesCache::operator=(const ImagesCache& other) {
    if (this == &other) return *this;
    protector_ = other.protector_;
    downloader_ = other.downloader_;
    held_ = other.held_;
    failedListener_ = other.failedListener_;
    background_ = other.background_;
    downloader_.background = background_;
    return *this;
}

void ImagesCache::copyCachedFrom(const ImagesCache& other) {
    if (this == &other) return;
    protector_ = other.protector_;
    held_ = other.held_;
    failedListener_ = other.failedListener_;
}

// The first image under a name stays, which matches the protector's rule for its pins.
void ImagesCache::keep(engine::Image* image, const std::string& name) {
    if (!held_.count(name)) held_.emplace(name, engine::RefPtr<engine::Image>(image));
}

void ImagesCache::cacheImagesAsync(const std::vector<std::string>& urls, const Callback& onDone,
                                   const Callback& onFail, const Callback& onProgress) {
    std::vector<std::vector<std::string>> levels;
    getLowerResPaths(urls, levels);
    struct Progress {
        int count = 0;
        int total = 0;
    };
    // Shared because the item callback runs after this function has returned.
    auto progress = std::make_shared<Progress>();
    progress->total = static_cast<int>(urls.size());

    // The callback works on this cache's members, so the cache must be alive whenever it runs.
    // Returning false marks the picture as not usable, so that it is asked for at the next lower
    // resolution.
    auto onItem = [this, progress, onProgress](const DownloadedItem& item) {
        ImageDefended* image = new ImageDefended();
        const std::vector<char>* body = item.data;
        const bool decoded =
            body && image->initWithImageDataDefended(reinterpret_cast<const unsigned char*>(body->data()),
                                                     static_cast<ssize_t>(body->size()));
        if (!decoded) {
            ZV_LOG("--- cannot init image with data from: %s", loggable(item.url).c_str());
            image->release();
            return false;
        }
        protector_.protectAndCacheImage(image, item.url);
        keep(image, item.url);
        // Gives up the reference from new; held_ keeps its own.
        image->release();
        ++progress->count;
        if (onProgress) {
            // Only decoded pictures count, and the fraction is cut off: 2 of 3 gives 66. The
            // pointer passed on is to a local, so the listener must read it during the call.
            int percentage = static_cast<int>(static_cast<float>(progress->count) /
                                              static_cast<float>(progress->total) * 100.0f);
            onProgress(&percentage);
        }
        return true;
    };
    auto done = [onDone](void*) {
        if (onDone) onDone(nullptr);
    };
    auto fail = [this, onFail](void*) {
        // onFail may end this cache: take the listener first.
        const Callback listener = failedListener_;
        if (onFail) onFail(nullptr);
        if (listener) listener(nullptr);
    };
    downloader_.batchImagesDownload(levels, onItem, Callback(), done, fail, -1, 0);
}

void ImagesCache::cacheImagesFromFiles(const std::vector<std::string>& names, const std::string& folder,
                                       const Callback& onDone, const Callback& onFail, const Callback&) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    bool allLoaded = true;
    for (const std::string& name : names) {
        // The file is looked up by its bare file name but cached under the full name, so a picture
        // saved from a URL is found again by that URL. One file that fails does not stop the rest
        // from loading.
        const std::string fileName = getFileNameFromUrl(name);
        const std::string path = folder.empty() ? fileName : files->getWritablePath() + folder + "/" + fileName;
        engine::Image* image = new engine::Image();
        if (image->initWithImageFile(path)) {
            protector_.protectAndCacheImage(image, name);
            keep(image, name);
        } else {
            ZV_LOG("--- cannot init image from file: %s", path.c_str());
            allLoaded = false;
        }
        image->release();
    }
    if (!allLoaded && onFail) {
        onFail(nullptr);
    } else if (onDone) {
        onDone(nullptr);
    }
}

void ImagesCache::clearCachedAll() {
    // This drops the pins only; the engine's caches may keep the texture and frame until they
    // purge unused entries.
    protector_.unprotectAll();
    held_.clear();
}

void ImagesCache::removeFromCache(const std::string& name) {
    protector_.unprotectCachedImage(name);
    held_.erase(name);
}

void ImagesCache::cancelCaching() { downloader_.cancelDownloading(); }

void ImagesCache::setBackgroundLoad(bool flag) {
    background_ = flag;
    downloader_.background = flag;
}

}  // namespace zv::newclass
