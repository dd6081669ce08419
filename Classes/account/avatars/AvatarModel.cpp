/*
 * Loads the list of default avatars from a local file or, failing that, from the server, and
 * downloads player pictures that are not on disk yet. The list, its URLs and the network-failure
 * listener live in one process-wide state that every instance shares. A server list is written to
 * the file, so the next init finds it there and makes no call. Downloads belong to an instance and
 * pass through its own downloader, after the pictures already present are filtered out.
 */
#include "account/avatars/AvatarModel.h"

#include "account/session/Session.h"
#include "api/Api.h"
#include "core/json/ApiObject.h"
#include "core/Lib.h"
#include "core/config/Files.h"
#include "core/log/ZVLog.h"

#include "engine/storage/FileUtils.h"

#include <algorithm>

namespace zv {

namespace {

struct ClassState {
    // Starts as an empty array rather than a default value, so the list is an array even before
    // init.
    ApiObject list = emptyArray();
    std::vector<std::string> urls;
    Callback networkFailListener;

    static ApiObject emptyArray() {
        ApiObject array;
        array.setArray();
        return array;
    }
};

ClassState& state() {
    static ClassState instance;
    return instance;
}

void takeList(const ApiObject& list) {
    // The stored list is kept whole beside the URLs because init writes its JSON text back to the
    // file.
    state().list = list;
    state().list.fill(state().urls);
}

}  // namespace

std::shared_ptr<AvatarModel> AvatarModel::create() { return std::make_shared<AvatarModel>(); }

AvatarModel::AvatarModel() = default;

void AvatarModel::init(const Callback& done) { init(*Api::getInstance(), done); }

void AvatarModel::init(Api& api, const Callback& done) {
    state().list = ClassState::emptyArray();
    const std::string stored = Files::getInstance()->readStringFromFile(kFileName);
    if (!stored.empty()) {
        ApiObject list;
        list.parseJSON(stored);
        if (list.isArray()) {
            takeList(list);
            // Here `done` runs before init returns, while on the server path it runs from the
            // reply; callers have to cope with both.
            if (done) done(nullptr);
            return;
        }
        // A damaged file would otherwise hide the avatars for good.
        ZV_LOG("AvatarModel::init: %s holds no list, asking the server again", kFileName);
    }
    ApiObject args;
    args["sid"] = Session::getSid();
    api.call(
        "Auth", "getDefaultAvatars", args,
        [done](const ApiObject& result) {
            // A reply that is no list still ends in `done`, but the file is not written, so a
            // later init asks the server again.
            if (!result.isArray()) {
                ZV_LOG("AvatarModel::init: getDefaultAvatars gave no list; nothing stored");
            } else {
                takeList(ApiObject(result));
                // Only an array gets this far, so the text written passes the isArray check when
                // it is read back.
                Files::getInstance()->writeStringToFile(state().list.getJSONString(), kFileName);
            }
            if (done) done(nullptr);
        },
        Callback());
}

// A live reference to the shared vector: changes by a caller are seen by every other one, and a
// later init can change its contents.
std::vector<std::string>& AvatarModel::getAvatarsURLs() { return state().urls; }

void AvatarModel::setNetworkFailListener(const Callback& listener) { state().networkFailListener = listener; }

void AvatarModel::resetForTests() { state() = ClassState(); }

void AvatarModel::updateCustomImagesAsync(const std::vector<std::string>& urls, const Callback& ok,
                                          const Callback& fail) {
    std::vector<std::string> wanted(urls);
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Drops what needs no download. For "x/a.png" the test is whether a.png lies in the writable
    // folder; "a.png" without a slash is skipped without looking.
    wanted.erase(std::remove_if(wanted.begin(), wanted.end(),
                                [&](const std::string& url) {
                                    // A bare file name is a picture already reduced to its file.
                                    return url.empty() || url.find('/') == std::string::npos ||
                                           files->isFileExist(resolveAvatarPath(url));
                                }),
                 wanted.end());
    if (wanted.empty()) {
        // With nothing to fetch, `ok` runs before this method returns.
        if (ok) ok(nullptr);
        return;
    }
    downloader_.batchDownloadAndSaveToDisk(wanted, ok, [fail](void*) {
        if (fail) fail(nullptr);
        // Read now: the listener may have been set after the download began.
        if (state().networkFailListener) state().networkFailListener(nullptr);
    });
}

std::string AvatarModel::resolveAvatarPath(std::string url) const {
    // The folder part of the URL plays no role, so "x/a.png" and "y/a.png" share one file on disk.
    return engine::FileUtils::getInstance()->getWritablePath() + getFileNameFromUrl(url);
}

void AvatarModel::cancelLoading() { downloader_.cancelDownloading(); }

void AvatarModel::setBackgroundLoad(bool on) {
    // Kept twice: this copy answers isBackgroundLoad, the downloader's own flag is the one it can
    // act on.
    backgroundLoad_ = on;
    downloader_.background = on;
}

}  // namespace zv
