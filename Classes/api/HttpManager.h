#pragma once

#include "api/TransferKind.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace engine {
class HttpRequest;
}

namespace zv::network {

// Sends its owner's requests through the HTTP client, records which of them
// are running, re-sends a failed one while it has tries left (so the owner
// hears only of the last attempt) and cancels them all on demand. A request
// is known by its address; the manager holds no reference to it.
//
// Replies pass the manager on the main thread. Its records live in a block
// shared with the callbacks in flight, so a reply that arrives after the
// manager is gone touches nothing freed.
class HttpManager {
public:
    HttpManager();
    // The copy takes the running requests only: no tries, a retry count of 1.
    HttpManager(const HttpManager& other);
    // Replaces the running requests only.
    HttpManager& operator=(const HttpManager& other);
    ~HttpManager() = default;

    // Tries a request sent from now on gets, the first one included.
    void setRetryCount(int count);
    int getRetryCount() const { return retryCount; }

    // What this manager's immediate sends are (server calls unless told):
    // each kind has its own per-host limit in the client.
    void setTransferKind(newclass::TransferKind kind) { transferKind = kind; }
    newclass::TransferKind getTransferKind() const { return transferKind; }

    // Records the request and sends it through the client's immediate send,
    // with retries.
    void sendImmediate(engine::HttpRequest* request);
    // The same through the client's queued worker.
    void send(engine::HttpRequest* request);
    // Straight to the client's synchronous send: not recorded, not retried;
    // the client takes over the caller's reference.
    void sendSync(engine::HttpRequest* request);

    // Cancels every recorded running request (those performing end with 420,
    // which is never re-sent) and forgets them.
    void cancelAllRequests();

    void addRunningRequest(engine::HttpRequest* request);
    void removeRunningRequest(engine::HttpRequest* request);

    bool isRunning(engine::HttpRequest* request) const;
    size_t runningCount() const;
    // The tries the request still has; 0 when it has no entry.
    int getTriesLeft(engine::HttpRequest* request) const;

private:
    struct Records {
        std::mutex mutex;
        std::set<engine::HttpRequest*> runningRequests;
        std::map<engine::HttpRequest*, int> triesLeft;
    };

    void sendWithRetries(engine::HttpRequest* request, bool immediate);
    static void addRunning(Records& records, engine::HttpRequest* request, int tries);
    static void removeRunning(Records& records, engine::HttpRequest* request);

    std::shared_ptr<Records> records;
    int retryCount = 1;
    newclass::TransferKind transferKind = newclass::TransferKind::Call;
};

}  // namespace zv::network
