/*
 * Downloads a list of URLs in batches, all requests of a batch at once, and sends the next batch
 * when every reply of the current one is in. Failed items are collected and form the list of a
 * further pass while retries are left. Replies reach the downloader through a shared link and
 * carry the number of their pass, so those arriving after its destruction, or after a new pass
 * began, are dropped. Since callbacks may destroy or restart the downloader, they are called
 * through local copies, and the state is checked again before going on.
 */
#include "api/Downloader.h"

#include "core/config/Config.h"
#include "core/Lib.h"
#include "core/log/ZVLog.h"
#include "engine/base/Clock.h"
#include "engine/storage/FileUtils.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace zv::newclass {
namespace {

// The same number CURLRaii::outcome reports for a cancelled transfer.
constexpr int kStatusCancelled = 420;
constexpr int kStatusOk = 200;

// The request's tag: its index in the pass's list, in decimal.
int parseIndex(const std::string& tag) {
    // "12" gives 12, while an empty tag, "12x" or a negative number gives -1, which onReply drops.
    if (tag.empty()) return -1;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old error would otherwise reject a
    // good tag.
    errno = 0;
    const long value = std::strtol(tag.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < 0 || value > INT_MAX) return -1;
    return static_cast<int>(value);
}

// A name that stays inside its folder.
bool isSafeFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The length 3 is given so that the zero character belongs to the set; without it the string
    // would end before that character.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// The URL without its query, which may carry a session id.
std::string loggable(const std::string& url) { return url.substr(0, url.find('?')); }

}  // namespace

Downloader::Downloader() : link_(std::make_shared<Link>()) {
    link_->owner = this;
    manager_.setTransferKind(network::newclass::TransferKind::Download);
}

// The copy gets a link of its own, so replies to the other's requests still go to the other.
// Members not listed here, such as folder and the level lists, are not taken over.
Downloader::Downloader(const Downloader& other)
    : batchSize(other.batchSize),
      retries(other.retries),
      foregroundTag(other.foregroundTag),
      backgroundTag(other.backgroundTag),
      batchStart_(other.batchStart_),
      batchEnd_(other.batchEnd_),
      batchCount_(other.batchCount_),
      batchReplies_(other.batchReplies_),
      total_(other.total_),
      done_(other.done_),
      urls_(other.urls_),
      manager_(other.manager_),
      link_(std::make_shared<Link>()),
      onItem_(other.onItem_),
      onBatch_(other.onBatch_),
      onDone_(other.onDone_),
      onFail_(other.onFail_) {
    link_->owner = this;
    manager_.setTransferKind(network::newclass::TransferKind::Download);
    // The failed list is copied here rather than in the initializer list so that the other's mutex
    // is held while reading it.
    std::lock_guard<std::mutex> lock(other.failedMutex_);
    failedUrls_ = other.failedUrls_;
}

Downloader& Downloader::operator=(const Downloader& other) {
    // Without this check, a self-assignment would cut off the running pass and empty the folder
    // and level lists.
    if (this == &other) return *this;
    // Replies to this downloader's own requests are dropped from now on.
    link_->owner = nullptr;
    link_ = std::make_shared<Link>();
    link_->owner = this;
    // Makes the number differ from that of any pass started before the assignment.
    ++pass_;
    folder.clear();
    batchSize = other.batchSize;
    retries = other.retries;
    foregroundTag = other.foregroundTag;
    backgroundTag = other.backgroundTag;
    background = false;
    batchStart_ = other.batchStart_;
    batchEnd_ = other.batchEnd_;
    batchCount_ = other.batchCount_;
    batchReplies_ = other.batchReplies_;
    batchFailure_ = false;
    total_ = other.total_;
    done_ = other.done_;
    aborted_ = false;
    urls_ = other.urls_;
    level_ = 0;
    levels_.clear();
    cancelled_ = false;
    {
        std::vector<std::string> failed;
        {
            // The two mutexes are held one after the other, never together, so two downloaders
            // assigned to each other at once cannot deadlock here.
            std::lock_guard<std::mutex> lock(other.failedMutex_);
            failed = other.failedUrls_;
        }
        std::lock_guard<std::mutex> lock(failedMutex_);
        failedUrls_ = std::move(failed);
        failedLevels_.clear();
    }
    manager_ = other.manager_;
    manager_.setTransferKind(network::newclass::TransferKind::Download);
    // Left true, the destructor would call cancelAllRequests on the copied manager before this
    // downloader had sent anything with it.
    sentRequests_ = false;
    onItem_ = other.onItem_;
    onBatch_ = other.onBatch_;
    onDone_ = other.onDone_;
    onFail_ = other.onFail_;
    return *this;
}

// The owner is cleared before cancelling, so a reply delivered during the cancel finds no
// downloader to call.
Downloader::~Downloader() {
    link_->owner = nullptr;
    if (sentRequests_ && !cancelled_) manager_.cancelAllRequests();
}

void Downloader::batchDownload(const std::vector<std::string>& urls, const ItemCallback& onItem,
                               const Callback& onBatch, const Callback& onDone, const Callback& onFail, int retries) {
    start(urls, {}, onItem, onBatch, onDone, onFail, retries, 0);
}

void Downloader::batchImagesDownload(const std::vector<std::vector<std::string>>& levels,
                                     const ItemCallback& onItem, const Callback& onBatch, const Callback& onDone,
                                     const Callback& onFail, int retries, int level) {
    if (levels.empty()) {
        start({}, {}, onItem, onBatch, onDone, onFail, retries, 0);
        return;
    }
    // Every level must line up with the first; a level that does not ends
    // the list of levels.
    size_t usable = 1;
    while (usable < levels.size() && levels[usable].size() == levels[0].size()) ++usable;
    // With list sizes 5, 5, 3 and 5, usable stops at 2: the fourth list is dropped too, although
    // its length fits. The same index must name the same picture at every level.
    if (usable < levels.size()) {
        ZV_LOG("--- resolution level %zu does not match the pictures; %zu levels used", usable, usable);
    }
    const std::vector<std::vector<std::string>> lined(levels.begin(), levels.begin() + static_cast<long>(usable));
    start(levels[0], lined, onItem, onBatch, onDone, onFail, retries, level);
}

// Both public entry points and each retry pass come through here. It resets the pass state, then
// sends the first batch.
void Downloader::start(const std::vector<std::string>& urls, const std::vector<std::vector<std::string>>& levels,
                       const ItemCallback& onItem, const Callback& onBatch, const Callback& onDone,
                       const Callback& onFail, int retryPasses, int level) {
    // The arguments may be this downloader's own members: copy first.
    ItemCallback item = onItem;
    Callback batch = onBatch;
    Callback doneCallback = onDone;
    Callback failCallback = onFail;
    std::vector<std::string> list = urls;
    std::vector<std::vector<std::string>> levelLists = levels;

    cancelled_ = false;
    // From here on, replies to the previous pass no longer match and are ignored.
    ++pass_;
    onItem_ = std::move(item);
    onBatch_ = std::move(batch);
    onDone_ = std::move(doneCallback);
    onFail_ = std::move(failCallback);

    urls_ = std::move(list);
    levels_ = std::move(levelLists);
    // Limits the level to the lists present: with 3 levels, a request for level 3 becomes 2, and
    // -1 becomes 0. Retries ask for level_ + 1 and rely on this at the last level.
    level_ = levels_.empty() ? 0 : std::max(0, std::min(static_cast<int>(levels_.size()) - 1, level));
    {
        std::lock_guard<std::mutex> lock(failedMutex_);
        failedUrls_.clear();
        // One empty failure list per level, filled in step by addToPathsFailedToLoad.
        failedLevels_.assign(levels_.size(), {});
    }
    total_ = static_cast<int>(std::min<size_t>(urls_.size(), INT_MAX));
    done_ = 0;
    // A negative number asks for the configured count; 0 means no further pass.
    retries = retryPasses < 0 ? Config::getInstance()->requestTries : retryPasses;
    aborted_ = false;

    // Nothing to load counts as success: onDone runs before start returns, without an onBatch
    // call.
    if (total_ == 0) {
        Callback finished = onDone_;
        if (finished) finished(nullptr);
        return;
    }
    beginBatchLoading();
}

void Downloader::batchDownloadAndSaveToDisk(const std::vector<std::string>& urls, const Callback& onDone,
                                            const Callback& onFail) {
    // Copied into the callback, so changing folder later does not move files of a pass already
    // running.
    const std::string subfolder = folder;
    auto save = [subfolder](const DownloadedItem& item) {
        const std::string name = getFileNameFromUrl(item.url);
        // The name comes from the URL, so one that could lead out of the folder is refused.
        // Returning false marks the item as failed and puts it into the next pass.
        if (!isSafeFileName(name)) {
            ZV_LOG("--- cannot save %s: no usable file name", loggable(item.url).c_str());
            return false;
        }
        engine::FileUtils* files = engine::FileUtils::getInstance();
        const std::string path = files->getWritablePath() + (subfolder.empty() ? "" : subfolder + "/") + name;
        const std::vector<char> empty;
        const std::vector<char>& body = item.data ? *item.data : empty;
        if (!files->writeDataToFile(body.data(), body.size(), path)) {
            ZV_LOG("--- cannot save %s", path.c_str());
            return false;
        }
        return true;
    };
    batchDownload(urls, save, Callback(), onDone, onFail, -1);
}

void Downloader::cancelDownloading() {
    // Set before the cancel, so replies it triggers are ignored in onReply and no callback is
    // called. The flag is cleared by the next start.
    cancelled_ = true;
    manager_.cancelAllRequests();
}

void Downloader::beginBatchLoading() {
    batchFailure_ = false;
    // With 25 items, 20 done and a batch size of 10, this gives 5. A batch size of 0 or less is
    // treated as 1, as an empty batch would get no reply and the pass would stop there.
    batchCount_ = std::min(total_ - done_, std::max(batchSize, 1));
    batchReplies_ = 0;
    batchStart_ = engine::Clock::nowMillis();
    const bool lower = isUseLowerResPaths() && level_ >= 1;
    const std::shared_ptr<int> tag = background ? backgroundTag : foregroundTag;
    const std::shared_ptr<Link> link = link_;
    const unsigned pass = pass_;
    for (int i = 0; i < batchCount_ && done_ + i < total_; ++i) {
        const int index = done_ + i;
        auto* request = new engine::HttpRequest();
        request->setRequestType(engine::HttpRequest::Type::GET);
        request->setUrl(lower ? levels_[static_cast<size_t>(level_)][static_cast<size_t>(index)]
                              : urls_[static_cast<size_t>(index)]);
        // The only record of which item a reply belongs to; onReply turns it back into the index.
        request->setTag(std::to_string(index));
        // Hands over a bare pointer, which is why the response callback captures the shared one.
        request->setUserData(tag.get());
        // The callback keeps the tag alive as long as the request.
        request->setResponseCallback([link, pass, tag](engine::HttpClient*, engine::HttpResponse* response) {
            if (link->owner) link->owner->onReply(response, pass);
        });
        sentRequests_ = true;
        manager_.sendImmediate(request);
        request->release();
    }
}

// Goes through the link because the downloader may have been destroyed by the callback just run; a
// null owner says so before any member is read.
bool Downloader::stillRunning(const std::shared_ptr<Link>& link, unsigned pass) {
    const Downloader* owner = link->owner;
    return owner && !owner->cancelled_ && owner->pass_ == pass;
}

bool Downloader::failuresRemain() {
    std::lock_guard<std::mutex> lock(failedMutex_);
    if (!failedUrls_.empty()) return true;
    // Looking at level 0 is enough, since a failure adds an entry to every level at once.
    return isUseLowerResPaths() && !failedLevels_.empty() && !failedLevels_[0].empty();
}

void Downloader::onReply(engine::HttpResponse* response, unsigned pass) {
    if (cancelled_ || pass != pass_) return;
    const int index = parseIndex(response->getHttpRequest()->getTag());
    if (index < 0 || index >= total_) {
        ZV_LOG("--- download reply with a bad tag dropped");
        return;
    }
    // A callback may end this downloader or start another pass.
    const std::shared_ptr<Link> link = link_;
    const int64_t status = response->getResponseCode();
    // A cancelled reply ends the pass quietly: it is not recorded as failed, and no batch, done or
    // fail callback follows.
    if (status == kStatusCancelled) {
        aborted_ = true;
    } else if (status != kStatusOk) {
        // Keeps the batch size from being adapted after this batch. An item refused by onItem does
        // not set it, as its download worked.
        batchFailure_ = true;
        addToPathsFailedToLoad(index);
    } else if (onItem_) {
        // The callback may start another pass, which replaces onItem_ while it is still running;
        // the copy keeps it alive.
        const ItemCallback onItem = onItem_;
        DownloadedItem item;
        item.index = index;
        item.data = &response->getResponseDataVector();
        item.url = urls_[static_cast<size_t>(index)];
        const bool ok = onItem(item);
        // After a restart or destruction, the counters below no longer belong to this reply.
        if (!stillRunning(link, pass)) return;
        if (!ok) addToPathsFailedToLoad(index);
    }
    ++batchReplies_;
    ++done_;
    if (aborted_) return;

    if (done_ == total_) {
        const bool failures = failuresRemain();
        // With retries at 2 there are up to three passes, passing on 2, 1 and then 0. onFail is
        // called only when failures remain after the last.
        if (failures && retries >= 1) {
            // As done_ equals total_ here, this only reports the batch and sends nothing.
            handleBatchLoaded();
            if (!stillRunning(link, pass)) return;
            const ItemCallback onItem = onItem_;
            const Callback onBatch = onBatch_;
            const Callback onDone = onDone_;
            const Callback onFail = onFail_;
            std::vector<std::string> failedUrls;
            std::vector<std::vector<std::string>> failedLevels;
            {
                // Copied under the lock, as start clears both lists before the new pass.
                std::lock_guard<std::mutex> lock(failedMutex_);
                failedUrls = failedUrls_;
                failedLevels = failedLevels_;
            }
            // The new pass numbers its items afresh: if items 2 and 7 failed, they become 0 and 1.
            // Each such pass also moves one level on, until the last.
            if (isUseLowerResPaths()) {
                batchImagesDownload(failedLevels, onItem, onBatch, onDone, onFail, retries - 1, level_ + 1);
            } else {
                batchDownload(failedUrls, onItem, onBatch, onDone, onFail, retries - 1);
            }
        } else if (failures) {
            const Callback onFail = onFail_;
            if (onFail) onFail(nullptr);
        } else {
            handleBatchLoaded();
            if (!stillRunning(link, pass)) return;
            const Callback onDone = onDone_;
            if (onDone) onDone(nullptr);
        }
        return;
    }
    // Replies may come in any order; only their number decides when the batch is complete.
    if (batchReplies_ == batchCount_) handleBatchLoaded();
}

// A batch size of 4 becomes 40 after 1500 ms, 20 after 2500, stays 4 after 4000, and becomes 2
// after 7000 and 1 after 12000. The limits belong to the slower step, so exactly 2000 ms
// multiplies by 5.
int Downloader::adaptBatchSize(int size, uint64_t elapsed) {
    long long next = std::max(size, 1);
    if (elapsed < 2000) {
        next *= 10;
    } else if (elapsed < 3000) {
        next *= 5;
    } else if (elapsed < 5000) {
        // unchanged
    } else if (elapsed < 10000) {
        next = next < 2 ? 1 : next / 2;
    } else {
        next = 1;
    }
    // The sum is done in long long, so multiplying a large size by 10 is capped here instead of
    // overflowing int.
    return static_cast<int>(std::min<long long>(next, INT_MAX));
}

void Downloader::handleBatchLoaded() {
    if (aborted_) return;
    const std::shared_ptr<Link> link = link_;
    const unsigned pass = pass_;
    // Last batch of the pass: only onBatch is called, and onReply decides about retrying or
    // finishing.
    if (done_ == total_) {
        const Callback onBatch = onBatch_;
        if (onBatch) onBatch(nullptr);
        return;
    }
    batchEnd_ = engine::Clock::nowMillis();
    // A clock set back would make the unsigned difference huge; it counts as 0 instead.
    const uint64_t elapsed = batchEnd_ >= batchStart_ ? batchEnd_ - batchStart_ : 0;
    ZV_LOG("--- batch ts: %lld", static_cast<long long>(elapsed));
    // Failed replies can come back quickly and say little about speed, so a batch containing one
    // leaves the size as it is.
    if (!batchFailure_) batchSize = adaptBatchSize(batchSize, elapsed);
    ZV_LOG("--- batch size: %d", batchSize);
    const Callback onBatch = onBatch_;
    if (onBatch) {
        onBatch(nullptr);
        if (!stillRunning(link, pass)) return;
    }
    beginBatchLoading();
}

void Downloader::addToPathsFailedToLoad(int index) {
    if (index < 0) return;
    const size_t at = static_cast<size_t>(index);
    std::lock_guard<std::mutex> lock(failedMutex_);
    if (isUseLowerResPaths()) {
        // Adds the item's URL from every level, keeping the failed lists equally long and in the
        // same order, as the next pass needs to line them up again.
        for (size_t k = 0; k < levels_.size() && k < failedLevels_.size(); ++k) {
            if (at < levels_[k].size()) failedLevels_[k].push_back(levels_[k][at]);
        }
    } else if (at < urls_.size()) {
        failedUrls_.push_back(urls_[at]);
    }
}

}  // namespace zv::newclass
