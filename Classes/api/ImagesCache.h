#pragma once

#include "api/Downloader.h"
#include "api/ImagesProtector.h"
#include "core/flow/Callback.h"
#include "engine/textures/Image.h"
#include "engine/base/Ref.h"

#include <map>
#include <string>
#include <vector>

namespace zv::newclass {

// Device resolution folders of picture URLs, lowest resolution first.
extern const std::vector<std::string> devices;

// The resolution levels of a picture list: levels[0] = urls, then the same
// URLs with the device's folder ("/" + Config's device type + "/") replaced
// by each lower folder of `devices`, nearest first. A URL without the
// device's folder stays as it is on every level. An unknown device type
// gives every folder of `devices` as a lower level; none set gives one level.
void getLowerResPaths(const std::vector<std::string>& urls, std::vector<std::vector<std::string>>& levels);

// Puts a game's pictures into the engine's texture and sprite-frame caches
// under the URLs asked for (or the names given), pinned until released.
// Downloaded pictures that fail or do not decode are asked for again one
// resolution lower. A value type: copies hold their own references.
// Main thread only.
class ImagesCache {
public:
    ImagesCache() = default;
    ImagesCache(const ImagesCache& other);
    ImagesCache& operator=(const ImagesCache& other);
    // Holds what `other` holds now and takes its failed listener; none of
    // its downloads, so a load it runs stays its own.
    void copyCachedFrom(const ImagesCache& other);

    // Downloads, decodes and caches the pictures; returns at once. After each
    // decoded picture onProgress gets a pointer to the int percentage of the
    // pictures asked for. At the end onDone, or onFail and then the failed
    // listener; a cancelled pass calls nothing.
    void cacheImagesAsync(const std::vector<std::string>& urls, const Callback& onDone, const Callback& onFail,
                          const Callback& onProgress);
    // Loads and caches pictures saved earlier, before it returns: writable
    // folder + folder + "/" + the name's file name, or with no folder the
    // file name through the search paths. Then onDone; but when a file does
    // not load and onFail is given, onFail instead. onProgress is not called.
    void cacheImagesFromFiles(const std::vector<std::string>& names, const std::string& folder,
                              const Callback& onDone, const Callback& onFail, const Callback& onProgress);

    void setCacheImagesFailedListener(const Callback& listener) { failedListener_ = listener; }
    void clearCachedAll();
    // A name not cached changes nothing.
    void removeFromCache(const std::string& name);
    void cancelCaching();
    // Background downloads never count as busy.
    void setBackgroundLoad(bool flag);

    bool isCached(const std::string& name) const { return held_.count(name) != 0; }
    size_t cachedCount() const { return held_.size(); }

private:
    // Keeps the decoded image under name unless one is held already.
    void keep(engine::Image* image, const std::string& name);

    ImagesProtector protector_;
    Downloader downloader_;
    std::map<std::string, engine::RefPtr<engine::Image>> held_;
    Callback failedListener_;
    bool background_ = false;
};

}  // namespace zv::newclass
