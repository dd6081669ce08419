#pragma once

#include "api/Downloader.h"
#include "core/flow/Callback.h"

#include <memory>
#include <string>
#include <vector>

namespace zv {

class Api;

// Pictures of players. Process-wide: the default avatars a player can pick,
// asked of the server once and then kept in "avatar_url". Per instance: a
// downloader that saves pictures straight into the writable folder under the
// file name that ends their URL, which is their identity. Main thread only.
class AvatarModel {
public:
    static constexpr const char* kFileName = "avatar_url";

    static std::shared_ptr<AvatarModel> create();
    AvatarModel();
    AvatarModel(const AvatarModel&) = delete;
    AvatarModel& operator=(const AvatarModel&) = delete;

    // Fills the default-avatar list from "avatar_url", or from the server
    // when the file is missing or holds no JSON array; `done` with null once
    // the list is in. A failed call leaves `done` uncalled.
    static void init(const Callback& done);
    static void init(Api& api, const Callback& done);
    static std::vector<std::string>& getAvatarsURLs();
    // Called, after the caller's own failure callback, whenever a download
    // finally fails.
    static void setNetworkFailListener(const Callback& listener);
    // The process-wide state as at load.
    static void resetForTests();

    // Downloads the pictures of `urls` not on disk yet; `ok` with null at
    // once when none is missing. A failed download calls `fail` (may be
    // empty) and then the network-failure listener.
    void updateCustomImagesAsync(const std::vector<std::string>& urls, const Callback& ok, const Callback& fail);
    // The writable folder's path followed by the URL's file name.
    std::string resolveAvatarPath(std::string url) const;
    // The running download's replies are ignored: neither callback follows.
    void cancelLoading();
    void setBackgroundLoad(bool on);
    bool isBackgroundLoad() const { return backgroundLoad_; }

private:
    newclass::Downloader downloader_;
    bool backgroundLoad_ = false;
};

}  // namespace zv
