/*
 * Wraps each request's callback so that a failed reply leads to another send, and only the last
 * reply goes on to whoever asked for it. Sending records the request and its tries in the shared
 * records block; the wrapper counts the tries down there and erases the entry before it calls the
 * owner. The block's mutex guards both containers, and where the client is called under it the
 * client's own lock comes second.
 */
#include "api/HttpManager.h"

#include "api/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

#include <utility>

namespace zv::network {

using newclass::HttpClient;

HttpManager::HttpManager() : records(std::make_shared<Records>()) {}

HttpManager::HttpManager(const HttpManager& other) : records(std::make_shared<Records>()) {
    std::lock_guard<std::mutex> lock(other.records->mutex);
    records->runningRequests = other.records->runningRequests;
}

HttpManager& HttpManager::operator=(const HttpManager& other) {
    if (this == &other) return *this;
    std::set<engine::HttpRequest*> running;
    {
        std::lock_guard<std::mutex> lock(other.records->mutex);
        running = other.records->runningRequests;
    }
    // The two locks are taken one after the other and never together, so a = b and b = a on two
    // threads cannot deadlock.
    std::lock_guard<std::mutex> lock(records->mutex);
    records->runningRequests = std::move(running);
    return *this;
}

void HttpManager::setRetryCount(int count) { retryCount = count; }

void HttpManager::sendImmediate(engine::HttpRequest* request) { sendWithRetries(request, true); }

void HttpManager::send(engine::HttpRequest* request) { sendWithRetries(request, false); }

void HttpManager::sendSync(engine::HttpRequest* request) { HttpClient::getInstance()->sendSync(request); }

void HttpManager::sendWithRetries(engine::HttpRequest* request, bool immediate) {
    if (!request) return;
    std::shared_ptr<Records> shared = records;
    engine::HttpRequest::ResponseCallback owner = request->getResponseCallback();
    const newclass::TransferKind kind = transferKind;
    // The wrapper stays on the request through its retries, so every reply comes back here. It
    // captures the records block and the transfer kind instead of this: the manager may be gone by
    // then, and a later setTransferKind does not change a retry.
    request->setResponseCallback([shared, owner, immediate, kind](engine::HttpClient* client,
                                                            engine::HttpResponse* response) {
        engine::HttpRequest* sent = response->getHttpRequest();
        const int64_t status = response->getResponseCode();
        if (status != 200 && status != 420) {
            std::lock_guard<std::mutex> lock(shared->mutex);
            auto tries = shared->triesLeft.find(sent);
            // The count includes the send that has just failed, so a retry needs at least 2. With
            // a retry count of 3, the first failure takes 3 to 2, the second takes 2 to 1, and the
            // third finds 1 and goes to the owner after three sends.
            if (tries != shared->triesLeft.end() && tries->second >= 2) {
                --tries->second;
                // Lock order: the manager's, then the client's.
                if (immediate) {
                    HttpClient::getInstance()->sendImmediate(sent, kind);
                } else {
                    HttpClient::getInstance()->send(sent);
                }
                return;
            }
        }
        // The lock is free again and the entry is gone at this point, so the owner may call the
        // manager from its callback and may send the same request anew with a full count of tries.
        removeRunning(*shared, sent);
        if (owner) {
            owner(client, response);
        } else if (sent->getTarget() && sent->getSelector()) {
            (sent->getTarget()->*sent->getSelector())(client, response);
        }
    });
    // Recorded before the send, because a reply may come at once and must find its entry.
    addRunning(*records, request, retryCount);
    if (immediate) {
        HttpClient::getInstance()->sendImmediate(request, kind);
    } else {
        HttpClient::getInstance()->send(request);
    }
}

void HttpManager::cancelAllRequests() {
    std::lock_guard<std::mutex> lock(records->mutex);
    // Called from owners' destructors: a cancel makes no client, and without
    // one nothing of these requests is still in flight.
    if (HttpClient* client = HttpClient::existingInstance())
        for (engine::HttpRequest* request : records->runningRequests) client->cancelRequest(request);
    records->runningRequests.clear();
}

void HttpManager::addRunningRequest(engine::HttpRequest* request) { addRunning(*records, request, retryCount); }

void HttpManager::removeRunningRequest(engine::HttpRequest* request) { removeRunning(*records, request); }

void HttpManager::addRunning(Records& r, engine::HttpRequest* request, int tries) {
    std::lock_guard<std::mutex> lock(r.mutex);
    r.runningRequests.insert(request);
    r.triesLeft.emplace(request, tries);  // an existing entry keeps its tries
}

void HttpManager::removeRunning(Records& r, engine::HttpRequest* request) {
    std::lock_guard<std::mutex> lock(r.mutex);
    r.runningRequests.erase(request);
    r.triesLeft.erase(request);
}

bool HttpManager::isRunning(engine::HttpRequest* request) const {
    std::lock_guard<std::mutex> lock(records->mutex);
    return records->runningRequests.count(request) != 0;
}

size_t HttpManager::runningCount() const {
    std::lock_guard<std::mutex> lock(records->mutex);
    return records->runningRequests.size();
}

int HttpManager::getTriesLeft(engine::HttpRequest* request) const {
    std::lock_guard<std::mutex> lock(records->mutex);
    auto found = records->triesLeft.find(request);
    return found == records->triesLeft.end() ? 0 : found->second;
}

}  // namespace zv::network
