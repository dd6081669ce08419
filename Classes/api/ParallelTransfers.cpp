/*
 * Runs immediate sends in a loop on one network thread. Senders push into incoming_ under the
 * mutex and wake the thread, which moves transfers to waiting_, starts them into running_ and
 * finally posts their replies. The last three containers belong to that thread alone and need no
 * lock. Every transfer leaves through drop, which may delete the client and this object with it,
 * so a true result must travel up to run, which then returns without touching a member.
 */
#include "api/ParallelTransfers.h"

#include "api/HttpClient.h"
#include "core/log/ZVLog.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

#include <algorithm>
#include <system_error>

namespace zv::network::newclass {

namespace {
// How long the idle thread sleeps between looks when nothing wakes it.
constexpr int kIdlePollMillis = 60000;
// The longest sleep while transfers run; libcurl's own timers wake it sooner.
constexpr int kBusyPollMillis = 1000;
}  // namespace

ParallelTransfers::ParallelTransfers(HttpClient* client) : client_(client) {}

ParallelTransfers::~ParallelTransfers() {
    {
        // Set under the lock that run takes to read it, so the wake-up below cannot come before
        // the flag is visible.
        std::lock_guard<std::mutex> lock(incomingMutex_);
        stopping_ = true;
    }
    if (thread_.joinable()) {
        // A thread cannot join itself. This case arises when drop deletes the client on the
        // network thread, and run returns straight after.
        if (thread_.get_id() == std::this_thread::get_id()) {
            thread_.detach();
        } else {
            wake();
            thread_.join();
        }
    }
    if (multi_) curl_multi_cleanup(multi_);
}

// The lock also covers creating the multi handle and the thread, so two senders cannot both create
// them. Each false return comes before release(), which leaves the caller owning the transfer.
bool ParallelTransfers::add(std::unique_ptr<Transfer>& transfer) {
    {
        std::lock_guard<std::mutex> lock(incomingMutex_);
        if (!multi_) multi_ = curl_multi_init();
        if (!multi_) return false;
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread(&ParallelTransfers::run, this);
            } catch (const std::system_error& error) {
                ZV_LOG("--- http: no network thread: %s", error.what());
                return false;
            }
        }
        incoming_.push_back(transfer.release());
    }
    wake();
    return true;
}

void ParallelTransfers::wake() {
    // The handle is null until the first send, when there is no thread to wake. A wake-up sent
    // while the thread is not polling is kept by libcurl and makes the next poll return at once.
    if (CURLM* multi = multi_.load()) curl_multi_wakeup(multi);
}

// The key combines kind, scheme, host and port, so calls and downloads to one host are counted
// apart. The default port is filled in: an https url without a port shares its key with one that
// spells out 443. A url that does not parse is keyed by its whole text.
std::string ParallelTransfers::hostKeyOf(const Transfer& transfer) {
    const char* kind = transfer.kind == TransferKind::Download ? "download " : "call ";
    const std::string& url = transfer.request->getUrl();
    std::string key = kind + url;
    CURLU* parsed = curl_url();
    if (!parsed) return key;
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
        key = std::string(kind) + scheme + "://" + host + ":" + port;
    }
    // curl_free accepts null, which covers the parts not fetched when the chain above stops early.
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
    curl_url_cleanup(parsed);
    return key;
}

void ParallelTransfers::run() {
    for (;;) {
        bool stopping = false;
        {
            std::lock_guard<std::mutex> lock(incomingMutex_);
            for (Transfer* transfer : incoming_) {
                transfer->hostKey = hostKeyOf(*transfer);
                waiting_.push_back(transfer);
            }
            incoming_.clear();
            stopping = stopping_;
        }
        // Only the client's end stops the thread, and the client ends when
        // no transfer holds it any more.
        if (stopping && waiting_.empty() && running_.empty()) return;

        // Waiting requests that are cancelled, or whose replies nobody takes
        // any more, end without touching the network.
        const bool open = client_->deliveriesOpen();
        for (auto it = waiting_.begin(); it != waiting_.end();) {
            Transfer* transfer = *it;
            if (open && !transfer->handle.isCancelled()) {
                ++it;
                continue;
            }
            it = waiting_.erase(it);
            // With deliveries open a cancelled request still gets its 420 reply; with deliveries
            // closed it is dropped without one.
            if (open ? finish(transfer, false, 420) : drop(transfer)) return;
        }
        // A cancelled transfer leaves at once rather than at libcurl's next
        // progress call.
        for (size_t i = 0; i < running_.size();) {
            // finish erases this entry from running_ and the next one slides into its place, so
            // the index moves on only past transfers that stay.
            Transfer* transfer = running_[i];
            if (!transfer->handle.isCancelled()) {
                ++i;
                continue;
            }
            curl_multi_remove_handle(multi_, transfer->handle.easy());
            int64_t status = -1;
            const bool ok = transfer->handle.outcome(CURLE_ABORTED_BY_CALLBACK, &status);
            transfer->handle.end();
            if (finish(transfer, ok, status)) return;
        }
        // Start what the limits allow, in send order.
        const int limit = getLimit();
        for (auto it = waiting_.begin(); it != waiting_.end();) {
            Transfer* transfer = *it;
            // A full host is passed over without blocking the others. With a limit of 2 and A, A,
            // A, B waiting, two A and B start while the third A keeps its place.
            if (active_[transfer->hostKey] >= limit) {
                ++it;
                continue;
            }
            it = waiting_.erase(it);
            if (start(transfer)) return;
        }

        int stillRunning = 0;
        curl_multi_perform(multi_, &stillRunning);
        int left = 0;
        bool ended = false;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            if (completed(message)) return;
            ended = true;
        }
        // An ended transfer may let a waiting one start.
        if (ended && !waiting_.empty()) continue;
        curl_multi_poll(multi_, nullptr, 0, running_.empty() ? kIdlePollMillis : kBusyPollMillis, nullptr);
    }
}

bool ParallelTransfers::start(Transfer* transfer) {
    // The settings, the time-outs among them, are read now: a transfer's
    // time runs from its start.
    if (!client_->prepareTransfer(transfer->handle, transfer->response, transfer->errorBuffer)) {
        HttpClient::forgetWaiting(&transfer->handle);
        return finish(transfer, false, -1);
    }
    if (!transfer->handle.begin()) return finish(transfer, false, 420);
    CURL* easy = transfer->handle.easy();
    // Lets completed find the transfer again from the bare easy handle.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer);
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        transfer->handle.end();
        return finish(transfer, false, -1);
    }
    // Marked only once libcurl has taken the handle. The failures above reach finish with the flag
    // still false, so it does not give back a slot that was never counted.
    transfer->running = true;
    ++active_[transfer->hostKey];
    running_.push_back(transfer);
    return false;
}

bool ParallelTransfers::completed(CURLMsg* message) {
    void* data = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &data);
    auto* transfer = static_cast<Transfer*>(data);
    if (!transfer) return false;
    // Copied first, because the message is no longer valid once its handle is removed from the
    // multi handle.
    const CURLcode code = message->data.result;
    curl_multi_remove_handle(multi_, message->easy_handle);
    // A retried transfer stays in running_ and keeps its slot in active_. If it cannot be added
    // again, it ends below with the code of the first attempt.
    if (transfer->handle.retryOnNewConnection(code) &&
        curl_multi_add_handle(multi_, transfer->handle.easy()) == CURLM_OK) {
        return false;
    }
    int64_t status = -1;
    const bool ok = transfer->handle.outcome(code, &status);
    transfer->handle.end();
    return finish(transfer, ok, status);
}

bool ParallelTransfers::finish(Transfer* transfer, bool ok, int64_t status) {
    if (transfer->running) {
        running_.erase(std::remove(running_.begin(), running_.end(), transfer), running_.end());
        if (--active_[transfer->hostKey] <= 0) active_.erase(transfer->hostKey);
    }
    client_->completeResponse(transfer->response, ok, status, transfer->errorBuffer);
    client_->postDelivery(transfer->response, true);
    return drop(transfer);
}

bool ParallelTransfers::drop(Transfer* transfer) {
    if (!transfer->running) HttpClient::forgetWaiting(&transfer->handle);
    // Kept in a local for the last call, which must stay last: it may delete the client and this
    // object.
    HttpClient* client = client_;
    transfer->response->release();
    transfer->request->release();
    delete transfer;
    HttpClient::transferEnded();
    return client->decreaseThreadCountAndMayDeleteThis();
}

}  // namespace zv::network::newclass
