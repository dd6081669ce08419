#pragma once

#include "api/DownloadedItem.h"
#include "api/HttpManager.h"
#include "core/flow/Callback.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
class HttpResponse;
}

namespace zv::newclass {

// Downloads a list of URLs in batches of parallel GET requests. After each
// batch the batch size follows how long it took (tenfold under 2 s, fivefold
// under 3 s, halved from 5 s, 1 from 10 s; a batch with a failed reply keeps
// it); a batch takes the smaller of it and the items still to send, and the
// size is kept for the next list. Failed items are retried in further
// passes; with resolution levels each retry asks for the failed items one
// level lower. Every body goes to the item callback; at the end of
// a pass the caller hears once: done, fail (no pass left) or, after a
// cancelled reply (status 420), nothing.
//
// Requests go through the client's immediate send as downloads (their own
// per-host limit, apart from server calls), so replies and every callback
// run on the main thread. Replies of an earlier pass, or arriving
// after cancelDownloading() or the downloader's end, are dropped.
class Downloader {
public:
    // Returns false to mark the item failed.
    using ItemCallback = std::function<bool(const DownloadedItem& item)>;

    Downloader();
    // A copy takes over the batch size and counters, retries, the list, the
    // failed list, the request manager and the callbacks; its folder, levels
    // and flags start empty. Replies to the original's requests stay with it.
    Downloader(const Downloader& other);
    Downloader& operator=(const Downloader& other);
    // Requests still running are cancelled and their replies dropped.
    ~Downloader();

    // A pass over urls. retries: further passes for failed items; negative
    // means Config's requestTries. An empty list calls onDone at once.
    void batchDownload(const std::vector<std::string>& urls, const ItemCallback& onItem, const Callback& onBatch,
                       const Callback& onDone, const Callback& onFail, int retries = -1);
    // A pass with resolution levels: levels[0] is the caller's list, each
    // further level the same items at a lower resolution, same length and
    // order. Starts at `level` (at most the last one).
    void batchImagesDownload(const std::vector<std::vector<std::string>>& levels, const ItemCallback& onItem,
                             const Callback& onBatch, const Callback& onDone, const Callback& onFail,
                             int retries = -1, int level = 0);
    // Saves each body to the writable folder (+ folder + "/" when folder is
    // set) under the URL's file name, with a safe write. An item whose URL
    // has no usable file name, or whose write fails, counts as failed.
    void batchDownloadAndSaveToDisk(const std::vector<std::string>& urls, const Callback& onDone,
                                    const Callback& onFail);

    // Drops every later reply of the running pass and cancels its requests.
    void cancelDownloading();

    bool isUseLowerResPaths() const { return !levels_.empty(); }

    // Steps of a pass: send the next batch; judge a finished batch (adapt
    // the size, call the batch callback, send the next); record a failure.
    void beginBatchLoading();
    void handleBatchLoaded();
    void addToPathsFailedToLoad(int index);

    // The size a batch of `batchSize` that took `elapsedMillis` leads to
    // (at least 1, at most the largest int).
    static int adaptBatchSize(int batchSize, uint64_t elapsedMillis);

    // Sub-folder of the writable folder for saved files; set by the owner.
    std::string folder;
    // Requests per batch; kept from one list to the next.
    int batchSize = 22;
    // Further passes left for failed items.
    int retries = 0;
    // User data of the requests: foreground (1) and background (0).
    std::shared_ptr<int> foregroundTag = std::make_shared<int>(1);
    std::shared_ptr<int> backgroundTag = std::make_shared<int>(0);
    // Requests carry backgroundTag: they never count as busy.
    bool background = false;

private:
    // What the requests' callbacks reach; cleared when the downloader goes.
    struct Link {
        Downloader* owner = nullptr;
    };

    void start(const std::vector<std::string>& urls, const std::vector<std::vector<std::string>>& levels,
               const ItemCallback& onItem, const Callback& onBatch, const Callback& onDone, const Callback& onFail,
               int retries, int level);
    void onReply(engine::HttpResponse* response, unsigned pass);
    bool failuresRemain();
    // True while the downloader behind link lives and still runs that pass
    // (a callback may have ended it or started another).
    static bool stillRunning(const std::shared_ptr<Link>& link, unsigned pass);

    uint64_t batchStart_ = 0;
    uint64_t batchEnd_ = 0;
    int batchCount_ = 0;
    int batchReplies_ = 0;
    bool batchFailure_ = false;
    int total_ = 0;
    int done_ = 0;
    bool aborted_ = false;
    std::vector<std::string> urls_;
    int level_ = 0;
    std::vector<std::vector<std::string>> levels_;
    bool cancelled_ = false;

    mutable std::mutex failedMutex_;
    std::vector<std::string> failedUrls_;
    std::vector<std::vector<std::string>> failedLevels_;

    network::HttpManager manager_;
    std::shared_ptr<Link> link_;
    // Numbers the passes, so replies of an earlier one are told apart.
    unsigned pass_ = 0;
    bool sentRequests_ = false;

    ItemCallback onItem_;
    Callback onBatch_;
    Callback onDone_;
    Callback onFail_;
};

}  // namespace zv::newclass
