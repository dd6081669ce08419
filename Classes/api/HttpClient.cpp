/*
 * Carries HTTP requests over libcurl from send to reply, by three routes that meet in the same
 * response and callback steps. Queued sends go through requestQueue to one worker, immediate sends
 * become transfers handed to ParallelTransfers, and a synchronous send runs wholly on the caller's
 * thread. A process-wide registry under one mutex tracks queued, waiting and performing requests;
 * cancelling and the busy callbacks work from it. The client lives by a count of its holders: a
 * count is taken before work passes to another thread, and whoever gives back the last one deletes
 * the client.
 */
#include "api/HttpClient.h"

#include "api/CURLRaii.h"
#include "api/CurlShare.h"
#include "api/ParallelTransfers.h"
#include "core/log/ZVLog.h"
#include "engine/app/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

#include <curl/curl.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace zv::network::newclass {

namespace {

// libcurl's one-time set-up, at the first send rather than when the client
// is made: the host may still be running it on another thread then, and
// this call would wait for it.
void setUpCurl() {
    static std::once_flag once;
    // call_once makes concurrent first sends wait until the set-up has finished, so no thread uses
    // libcurl half initialised.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

// Sends of one request that have not started yet, and how many of them a
// cancel-all reached.
struct Pending {
    // Drops by one as each send starts or is given up; the entry is erased at zero.
    int sent = 0;
    // Stays at or below sent. The marks are used up by the next sends to start, which are the
    // oldest ones because the queue keeps its order.
    int cancelled = 0;
};

// The process-wide registry of performing transfers, with the requests sent
// but not started yet: queued ones, and immediate ones waiting for their
// turn (which count as busy from their send). Never destroyed: detached
// threads may still leave it while the process exits.
struct Registry {
    std::mutex mutex;
    // The handles are borrowed, not owned: an entry has to be gone before its handle is destroyed.
    std::map<engine::HttpRequest*, CURLRaii*> performing;
    std::map<engine::HttpRequest*, Pending> pending;
    // A multimap, because the same request can be sent again while an earlier send of it still
    // waits, each send with a handle of its own.
    std::multimap<engine::HttpRequest*, CURLRaii*> waiting;
};

Registry& registry() {
    static Registry* instance = new Registry;
    return *instance;
}

// The caller holds r.mutex. Pending queued sends are left out, so one performing and two waiting
// foreground requests give 3 however many are queued.
size_t countForeground(const Registry& r) {
    size_t count = 0;
    for (const auto& entry : r.performing) {
        if (HttpClient::isForeground(entry.first)) ++count;
    }
    for (const auto& entry : r.waiting) {
        if (HttpClient::isForeground(entry.first)) ++count;
    }
    return count;
}

// Takes the handle's entry out of the waiting list; false when it was not
// there (a canceller took it).
bool eraseWaiting(Registry& r, CURLRaii* handle) {
    auto range = r.waiting.equal_range(handle->getRequest());
    for (auto it = range.first; it != range.second; ++it) {
        // The request alone does not identify a send, so the handle is compared too.
        if (it->second == handle) {
            r.waiting.erase(it);
            return true;
        }
    }
    return false;
}

std::atomic<HttpClient*> singleton{nullptr};
// This counter and the next two belong to the process, not to a client, so they carry on across
// destroyInstance() and a new getInstance().
std::atomic<int> liveInstances{0};
std::atomic<int> transfersInFlight{0};
std::atomic<uint64_t> repliesHandedOver{0};

// Write callback for both body and headers. libcurl delivers in pieces, so each call appends:
// pieces of 1200 and 300 bytes leave 1500. Returning a number other than the bytes offered would
// make libcurl abort the transfer.
size_t appendBytes(char* data, size_t size, size_t count, void* target) {
    const size_t bytes = size * count;
    auto* out = static_cast<std::vector<char>*>(target);
    out->insert(out->end(), data, data + bytes);
    return bytes;
}

// The URL without its query, which may carry a session or token.
std::string urlForLog(const std::string& url) { return url.substr(0, url.find('?')); }

const char* methodName(engine::HttpRequest::Type type) {
    switch (type) {
        case engine::HttpRequest::Type::GET: return "GET";
        case engine::HttpRequest::Type::POST: return "POST";
        case engine::HttpRequest::Type::PUT: return "PUT";
        case engine::HttpRequest::Type::DELETE: return "DELETE";
        default: return "no method";
    }
}

}  // namespace

// One response on its way to the main thread. It keeps the response and a
// thread count of the client, given back when the delivery has run or was
// dropped with the main-thread queue.
struct DeliveryHold {
    // Only the response is retained here. The thread count must already have been taken by the
    // maker, as postDelivery() does just before.
    DeliveryHold(HttpClient* client, engine::HttpResponse* response) : client(client), response(response) {
        response->retain();
    }
    ~DeliveryHold();
    HttpClient* client;
    engine::HttpResponse* response;
};

HttpClient* HttpClient::getInstance() {
    HttpClient* client = singleton.load();
    if (client) return client;
    static std::mutex creation;
    std::lock_guard<std::mutex> lock(creation);
    // Checked again under the lock: another thread may have made the client between the first load
    // and here.
    client = singleton.load();
    if (!client) {
        client = new HttpClient();
        singleton.store(client);
    }
    return client;
}

HttpClient* HttpClient::existingInstance() { return singleton.load(); }

void HttpClient::destroyInstance() {
    // The exchange gives the pointer to one caller only, so a second or concurrent call finds null
    // and the client is not shut down twice.
    HttpClient* client = singleton.exchange(nullptr);
    if (!client) {
        ZV_LOG("HttpClient singleton is nullptr");
        return;
    }
    ZV_LOG("HttpClient::destroyInstance begin");
    {
        // Deliveries already posted find the scheduler gone and call nothing.
        std::lock_guard<std::mutex> lock(client->schedulerMutex);
        client->scheduler = nullptr;
    }
    // This reference belongs to the queue entry; the worker or the destructor releases it. The
    // constructor's own reference is released separately in the destructor.
    client->requestSentinel->retain();
    {
        std::lock_guard<std::mutex> lock(client->requestQueueMutex);
        // Queued behind earlier requests, which are therefore still performed, although their
        // replies are dropped now that the scheduler is null.
        client->requestQueue.push_back(client->requestSentinel);
    }
    client->requestQueueCondition.notify_one();
    // Gives back the count the singleton held since construction (threadCount starts at 1). This
    // may delete the client, so it is not touched afterwards.
    client->decreaseThreadCountAndMayDeleteThis();
    ZV_LOG("HttpClient::destroyInstance() finished!");
}

HttpClient::HttpClient() {
    ++liveInstances;
    // Recognised by its address when it comes out of the queue; it is never performed.
    requestSentinel = new engine::HttpRequest();
    scheduler = engine::Director::getInstance();
    parallel = std::make_unique<ParallelTransfers>(this);
    ZV_LOG("In the constructor of HttpClient!");
}

HttpClient::~HttpClient() {
    ZV_LOG("HttpClient destructor");
    // No transfer holds the client any more: the network thread is idle.
    parallel.reset();
    // Requests can be left when no worker took them, for example because its thread could not be
    // started. They are swapped out so that the releases run without the queue lock.
    std::deque<engine::HttpRequest*> left;
    {
        std::lock_guard<std::mutex> lock(requestQueueMutex);
        left.swap(requestQueue);
    }
    for (engine::HttpRequest* request : left) {
        // Before the release, because cancel-all reads the user data of pending requests through
        // the registry's raw pointers.
        forgetPendingRequest(request);
        // Without a network thread the end's sentinel is still queued: it
        // was never a transfer.
        if (request != requestSentinel) --transfersInFlight;
        request->release();
    }
    requestSentinel->release();
    --liveInstances;
}

int HttpClient::getLiveInstanceCount() { return liveInstances.load(); }

int HttpClient::getTransfersInFlight() { return transfersInFlight.load(); }

uint64_t HttpClient::getRepliesHandedOver() { return repliesHandedOver.load(); }

// Balances the increment in sendImmediate(), which takes it back itself only when add() refuses
// the transfer.
void HttpClient::transferEnded() { --transfersInFlight; }

void HttpClient::send(engine::HttpRequest* request) {
    setUpCurl();
    lazyInitThreadSemphore();
    if (!request) return;
    request->retain();
    ++transfersInFlight;
    // Counted before the request is queued. Otherwise the worker could start it first, find no
    // pending entry, and leave a stale one behind.
    addPendingRequest(request);
    {
        std::lock_guard<std::mutex> lock(requestQueueMutex);
        requestQueue.push_back(request);
    }
    requestQueueCondition.notify_one();
}

void HttpClient::sendImmediate(engine::HttpRequest* request, TransferKind kind) {
    setUpCurl();
    if (!request) return;
    request->retain();
    ++transfersInFlight;
    auto transfer = std::make_unique<ParallelTransfers::Transfer>();
    transfer->request = request;
    transfer->response = new engine::HttpResponse(request);
    transfer->kind = kind;
    transfer->handle.bind(this, request);
    // The handle must be in the waiting list before add(): the network thread may register it at
    // once, and registering treats a handle without the waiting flag as a queued or synchronous
    // send.
    addWaiting(&transfer->handle);
    // The transfer holds the client until its reply is handed over.
    increaseThreadCount();
    // On refusal the transfer is still owned here, and the steps above are undone. The handle is
    // bound to the client, so the transfer is destroyed before the count is given back, which
    // could delete the client.
    if (!parallel->add(transfer)) {
        ZV_LOG("--- http: cannot send %s", urlForLog(request->getUrl()).c_str());
        forgetWaiting(&transfer->handle);
        transfer->response->release();
        request->release();
        transfer.reset();
        --transfersInFlight;
        decreaseThreadCountAndMayDeleteThis();
    }
}

void HttpClient::sendSync(engine::HttpRequest* request) {
    setUpCurl();
    if (!request) return;
    auto* response = new engine::HttpResponse(request);
    // A buffer of its own, since the member errorBuffer is in use by the worker, which may be
    // performing at the same time.
    char buffer[CURL_ERROR_SIZE] = {};
    processResponse(response, buffer);
    invokeCallback(response, false);
    response->release();
    // No retain precedes this: it is the caller's reference that ends here, so the caller must not
    // use the request afterwards unless it holds another one.
    request->release();
}

// Shared by the worker and sendSync(). The buffer must hold CURL_ERROR_SIZE bytes and outlive the
// handle, because libcurl writes its error text into it.
void HttpClient::processResponse(engine::HttpResponse* response, char* buffer) {
    int64_t status = -1;
    bool ok = false;
    CURLRaii handle;
    if (prepareTransfer(handle, response, buffer)) {
        ok = handle.perform(&status);
    } else {
        // A handle that is not performed never registers, so its pending entry has to be removed
        // here. The status stays -1.
        forgetPendingRequest(response->getHttpRequest());
    }
    completeResponse(response, ok, status, buffer);
}

bool HttpClient::prepareTransfer(CURLRaii& handle, engine::HttpResponse* response, char* buffer) {
    engine::HttpRequest* request = response->getHttpRequest();
    // The worker reuses one buffer, so the text of an earlier failure is cleared first; an empty
    // buffer also marks "no reason known" for the check at the end.
    buffer[0] = '\0';
    bool ready = handle.init(this, request, &appendBytes, response->getResponseData(), &appendBytes,
                             response->getResponseHeader(), buffer);
    const char* data = request->getRequestData();
    const size_t size = request->getRequestDataSize();
    switch (request->getRequestType()) {
        case engine::HttpRequest::Type::GET:
            // From here on each step runs only if the ones before succeeded, so the first failure
            // stops the set-up. Redirects are switched on for GET and DELETE only.
            ready = ready && handle.setFollowRedirects();
            break;
        case engine::HttpRequest::Type::POST:
            ready = ready && handle.setPost(data, size);
            break;
        case engine::HttpRequest::Type::PUT:
            // The body is set as post data, while the custom request name replaces the method that
            // goes out.
            ready = ready && handle.setCustomRequest("PUT") && handle.setPostData(data, size);
            break;
        case engine::HttpRequest::Type::DELETE:
            ready = ready && handle.setCustomRequest("DELETE") && handle.setFollowRedirects();
            break;
        default:
            // Not performed, and a failure, never a success.
            ready = false;
            snprintf(buffer, CURL_ERROR_SIZE, "unsupported request method");
            break;
    }

    // Fills in a reason only when neither libcurl nor the switch gave one.
    if (!ready && buffer[0] == '\0') snprintf(buffer, CURL_ERROR_SIZE, "transfer set-up failed");
    return ready;
}

void HttpClient::completeResponse(engine::HttpResponse* response, bool ok, int64_t status, char* buffer) {
    engine::HttpRequest* request = response->getHttpRequest();
    const engine::HttpRequest::Type type = request->getRequestType();
    response->setResponseCode(status);
    response->setSucceed(ok);
    if (!ok) {
        response->setErrorBuffer(buffer);
        // 420 means cancelled, which is an expected end and is not logged as a failure.
        if (status != 420) {
            ZV_LOG("--- http failed: %s %s, status %lld: %s", methodName(type), urlForLog(request->getUrl()).c_str(),
                   static_cast<long long>(status), buffer);
        }
    }
}

void HttpClient::networkThread() {
    for (;;) {
        engine::HttpRequest* request = nullptr;
        {
            std::unique_lock<std::mutex> lock(requestQueueMutex);
            // The condition also covers spurious wake-ups and a notification sent before the
            // worker began to wait.
            requestQueueCondition.wait(lock, [this] { return !requestQueue.empty(); });
            request = requestQueue.front();
            requestQueue.pop_front();
        }
        if (request == requestSentinel) {
            request->release();
            break;
        }
        auto* response = new engine::HttpResponse(request);
        processResponse(response, errorBuffer);
        // The delivery retains the response itself, so the worker can release its own reference
        // right after.
        postDelivery(response, false);
        response->release();
        request->release();
        // Lowered only after the reply is posted, so a reader who sees the count fall finds the
        // reply already handed on.
        --transfersInFlight;
    }
    // Requests queued behind the sentinel are neither performed nor answered; only their registry
    // entries, references and counts are settled.
    std::deque<engine::HttpRequest*> left;
    {
        std::lock_guard<std::mutex> lock(requestQueueMutex);
        left.swap(requestQueue);
    }
    for (engine::HttpRequest* request : left) {
        forgetPendingRequest(request);
        request->release();
        --transfersInFlight;
    }
    // The worker's last step, since it may delete the client.
    decreaseThreadCountAndMayDeleteThis();
}

DeliveryHold::~DeliveryHold() {
    // The response goes first; the next call may delete the client.
    response->release();
    client->decreaseThreadCountAndMayDeleteThis();
}

void HttpClient::postDelivery(engine::HttpResponse* response, bool logUrl) {
    // Held until the delivery is posted, so destroyInstance() cannot clear the scheduler between
    // the check and its use.
    std::lock_guard<std::mutex> lock(schedulerMutex);
    if (!scheduler) return;
    // Taken before the hold is made, whose destructor gives it back.
    increaseThreadCount();
    // Shared, because the function object may be copied; the count and the response are given back
    // once, with the last copy.
    auto hold = std::make_shared<DeliveryHold>(this, response);
    scheduler->runOnMainThread([hold, logUrl] {
        // Asked again on the main thread, as the client may have been detached since the post. The
        // lock is free again before the callback runs, so the callback may itself call
        // destroyInstance().
        if (hold->client->deliveriesOpen()) invokeCallback(hold->response, logUrl);
    });
}

bool HttpClient::deliveriesOpen() {
    std::lock_guard<std::mutex> lock(schedulerMutex);
    return scheduler != nullptr;
}

void HttpClient::invokeCallback(engine::HttpResponse* response, bool logUrl) {
    engine::HttpRequest* request = response->getHttpRequest();
    if (logUrl && request->getResponseCallback()) ZV_LOG("http: %s", urlForLog(request->getUrl()).c_str());
    // Synchronous replies pass here as well and are counted.
    ++repliesHandedOver;
    request->invokeCallback(nullptr, response);
}

void HttpClient::cancelRequest(engine::HttpRequest* request) {
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        bool reached = false;
        auto found = r.performing.find(request);
        if (found != r.performing.end()) {
            found->second->cancel();
            // Removed at once rather than when the transfer stops, so the foreground count below
            // no longer includes it. The later unregister then finds no entry of this handle.
            r.performing.erase(found);
            reached = true;
        }
        auto range = r.waiting.equal_range(request);
        for (auto it = range.first; it != range.second; ++it) it->second->cancel();
        if (range.first != range.second) {
            r.waiting.erase(range.first, range.second);
            reached = true;
        }
        // Nothing was performing or waiting: a send still in the queue is left alone and no
        // callback is made.
        if (!reached) return;
        if (countForeground(r) == 0 && busyEndCallback) busyEndCallback();
    }
    parallel->wake();
}

void HttpClient::cancelAllRunningRequests() {
    cancelAllPerformingRequests();
    parallel->wake();
}

void HttpClient::cancelAllPerformingRequests() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (auto it = r.performing.begin(); it != r.performing.end();) {
        if (isForeground(it->first)) {
            it->second->cancel();
            // erase() returns the next entry; the erased iterator could not be advanced.
            it = r.performing.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = r.waiting.begin(); it != r.waiting.end();) {
        if (isForeground(it->first)) {
            it->second->cancel();
            it = r.waiting.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [request, pending] : r.pending) {
        // Marks the sends made so far. With three queued, cancelled becomes 3; a fourth sent
        // afterwards makes sent 4, so the first three to start are refused and the fourth runs.
        // Setting the value instead of adding keeps a repeated cancel-all from marking twice.
        if (isForeground(request)) pending.cancelled = pending.sent;
    }
    if (busyEndCallback) busyEndCallback();
}

bool HttpClient::registerPerformingRequest(CURLRaii* handle) {
    engine::HttpRequest* request = handle->getRequest();
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Immediate sends take this branch. busyStartCallback is not called here because addWaiting()
    // has already dealt with it.
    if (handle->isWaiting()) {
        // Counted as busy since its send; a canceller may have taken it out.
        handle->setWaiting(false);
        if (!eraseWaiting(r, handle)) {
            handle->cancel();
            return false;
        }
        r.performing.emplace(request, handle);
        return true;
    }
    // Queued sends have an entry here. A request with none, such as a plain synchronous send, goes
    // straight on to performing.
    auto pending = r.pending.find(request);
    if (pending != r.pending.end()) {
        const bool cancelled = pending->second.cancelled > 0;
        if (cancelled) --pending->second.cancelled;
        if (--pending->second.sent <= 0) r.pending.erase(pending);
        if (cancelled) {
            handle->cancel();
            // Returns before the busy check, so a cancelled queued send never reports a busy
            // start.
            return false;
        }
    }
    // Checked before the request is added: the first foreground transfer sees 0 and calls, a
    // second one sees 1 and does not.
    if (isForeground(request) && countForeground(r) == 0 && busyStartCallback) busyStartCallback();
    r.performing.emplace(request, handle);
    return true;
}

void HttpClient::unregisterPerformingRequest(CURLRaii* handle) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto found = r.performing.find(handle->getRequest());
    // The entry may have been taken by a canceller or belong to another handle of the same
    // request, so it is erased only if it is this one.
    if (found != r.performing.end() && found->second == handle) r.performing.erase(found);
    // This also runs when a background transfer ends with nothing in the foreground, so the
    // callback must bear being called while already idle.
    if (countForeground(r) == 0 && busyEndCallback) busyEndCallback();
}

void HttpClient::addPendingRequest(engine::HttpRequest* request) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    ++r.pending[request].sent;
}

// For sends that end without registering. One cancel mark goes with the send, so cancelled cannot
// exceed the sends that remain.
void HttpClient::forgetPendingRequest(engine::HttpRequest* request) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto pending = r.pending.find(request);
    if (pending == r.pending.end()) return;
    if (pending->second.cancelled > 0) --pending->second.cancelled;
    if (--pending->second.sent <= 0) r.pending.erase(pending);
}

void HttpClient::addWaiting(CURLRaii* handle) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    engine::HttpRequest* request = handle->getRequest();
    // As in registering, the count is taken before the entry is added. The waiting flag is set
    // under the same lock, so list and flag agree for other threads.
    if (isForeground(request) && countForeground(r) == 0 && busyStartCallback) busyStartCallback();
    r.waiting.emplace(request, handle);
    handle->setWaiting(true);
}

void HttpClient::forgetWaiting(CURLRaii* handle) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    handle->setWaiting(false);
    // A canceller that took the entry has already made its own busy-end check.
    if (!eraseWaiting(r, handle)) return;
    HttpClient* client = handle->getClient();
    if (countForeground(r) == 0 && client && client->busyEndCallback) client->busyEndCallback();
}

// A null request or null user data counts as foreground. Other user data is read as an int, so it
// must point to a live one while the request is in the registry.
bool HttpClient::isForeground(const engine::HttpRequest* request) {
    const void* userData = request ? request->getUserData() : nullptr;
    return !userData || *static_cast<const int*>(userData) == 1;
}

// The time-outs, cookie file and CA file each have their own mutex, so they can be changed while
// other threads read them; the getters return copies.
void HttpClient::setTimeoutForConnect(int seconds) {
    std::lock_guard<std::mutex> lock(timeoutForConnectMutex);
    timeoutForConnect = seconds;
}

int HttpClient::getTimeoutForConnect() {
    std::lock_guard<std::mutex> lock(timeoutForConnectMutex);
    return timeoutForConnect;
}

void HttpClient::setTimeoutForRead(int seconds) {
    std::lock_guard<std::mutex> lock(timeoutForReadMutex);
    timeoutForRead = seconds;
}

int HttpClient::getTimeoutForRead() {
    std::lock_guard<std::mutex> lock(timeoutForReadMutex);
    return timeoutForRead;
}

void HttpClient::setMaxTransfersPerHost(int count) { parallel->setLimit(count); }

int HttpClient::getMaxTransfersPerHost() const { return parallel->getLimit(); }

std::shared_ptr<CurlShare> HttpClient::connectionShare(const std::string& caFile) {
    // Compared on every call: an unchanged stamp returns the same share, a different one replaces
    // it for later transfers.
    std::string stamp = CurlShare::stampOf(caFile);
    std::lock_guard<std::mutex> lock(shareMutex);
    if (!share || share->stamp() != stamp) {
        // Transfers still running keep the old share until they end.
        if (share) ZV_LOG("--- http: the trust setting changed; kept connections are not used again");
        share = std::make_shared<CurlShare>(std::move(stamp));
    }
    return share;
}

void HttpClient::enableCookies(const char* path) {
    // Null and an empty string differ: null selects the default file, while an empty string is
    // stored as it is.
    std::string file = path ? std::string(path) : engine::FileUtils::getInstance()->getWritablePath() + "cookieFile.txt";
    std::lock_guard<std::mutex> lock(cookieFilenameMutex);
    cookieFilename = std::move(file);
}

std::string HttpClient::getCookieFilename() {
    std::lock_guard<std::mutex> lock(cookieFilenameMutex);
    return cookieFilename;
}

void HttpClient::setSSLVerification(const std::string& caFile) {
    std::lock_guard<std::mutex> lock(sslCaFilenameMutex);
    sslCaFilename = caFile;
}

std::string HttpClient::getSSLVerification() {
    std::lock_guard<std::mutex> lock(sslCaFilenameMutex);
    return sslCaFilename;
}

void HttpClient::reportFailure(int status) {
    // Runs on the calling thread and without a lock, so failCallback should be set before other
    // threads can report.
    if (failCallback) {
        failCallback(status);
    } else {
        ZV_LOG("--- network failure %d: no fail callback set", status);
    }
}

int HttpClient::getThreadCount() {
    std::lock_guard<std::mutex> lock(threadCountMutex);
    return threadCount;
}

void HttpClient::increaseThreadCount() {
    std::lock_guard<std::mutex> lock(threadCountMutex);
    ++threadCount;
}

// Singleton, worker and one reply under way make 3; destroyInstance() leaves 2, the worker's end
// 1, and the delivery's end 0, which deletes the client. Callers must not touch a member
// afterwards.
bool HttpClient::decreaseThreadCountAndMayDeleteThis() {
    bool last = false;
    {
        std::lock_guard<std::mutex> lock(threadCountMutex);
        last = --threadCount == 0;
    }
    // Outside the locked block, because the mutex is itself a member and must be unlocked before
    // it is destroyed.
    if (last) delete this;
    return last;
}

void HttpClient::lazyInitThreadSemphore() {
    {
        std::lock_guard<std::mutex> lock(requestQueueMutex);
        if (threadStarted) return;
        // Set under the lock, so two first sends at the same time start one worker.
        threadStarted = true;
    }
    // Taken for the worker before it exists, as the thread gives this count back when it ends.
    increaseThreadCount();
    try {
        std::thread(&HttpClient::networkThread, this).detach();
    } catch (const std::system_error& error) {
        ZV_LOG("--- http: no worker thread: %s", error.what());
        {
            std::lock_guard<std::mutex> lock(requestQueueMutex);
            // Lets the next send try again; requests queued meanwhile stay in the queue for that
            // worker.
            threadStarted = false;
        }
        decreaseThreadCountAndMayDeleteThis();
    }
}

}  // namespace zv::network::newclass
