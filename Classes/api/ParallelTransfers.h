#pragma once

#include "api/CURLRaii.h"
#include "api/TransferKind.h"

#include <curl/curl.h>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {
class HttpRequest;
class HttpResponse;
}  // namespace engine

namespace zv::network::newclass {

class HttpClient;

// The immediate sends of the HTTP client, performed by one network thread of
// the client on one libcurl multi handle over the client's connection share.
// Per host and kind at most `limit` transfers run at once; the others wait
// in send order and start (their time-outs with them) as soon as one ends.
// A waiting request reached by a cancel ends with 420 at once, without
// touching the network. The multi handle and the thread start with the first
// send (libcurl set up by then); the thread is woken whenever work or a
// cancel arrives.
class ParallelTransfers {
public:
    // One immediate send, from the send to the hand-over of its reply.
    struct Transfer {
        engine::HttpRequest* request = nullptr;
        engine::HttpResponse* response = nullptr;
        TransferKind kind = TransferKind::Call;
        CURLRaii handle;
        char errorBuffer[CURL_ERROR_SIZE] = {};
        std::string hostKey;
        bool running = false;
    };

    explicit ParallelTransfers(HttpClient* client);
    // Stops and joins the thread; on the thread itself (the client deleting
    // itself there) it only lets the thread go.
    ~ParallelTransfers();
    ParallelTransfers(const ParallelTransfers&) = delete;
    ParallelTransfers& operator=(const ParallelTransfers&) = delete;

    // Takes over the transfer; false (the transfer given back untouched)
    // when the thread cannot be started.
    bool add(std::unique_ptr<Transfer>& transfer);
    // Makes the thread look at its transfers again (after a cancel).
    void wake();

    void setLimit(int perHost) { limit_.store(perHost < 1 ? 1 : perHost); }
    int getLimit() const { return limit_.load(); }

private:
    void run();
    // Each of these ends with the client's count given back, and returns
    // true when that deleted the client (and this object): the thread then
    // touches nothing more.
    bool start(Transfer* transfer);
    bool finish(Transfer* transfer, bool ok, int64_t status);
    bool drop(Transfer* transfer);
    bool completed(CURLMsg* message);
    static std::string hostKeyOf(const Transfer& transfer);

    HttpClient* client_;
    // Made once, under incomingMutex_, before the thread starts.
    std::atomic<CURLM*> multi_{nullptr};
    std::atomic<int> limit_{22};

    std::mutex incomingMutex_;
    std::vector<Transfer*> incoming_;
    bool stopping_ = false;
    std::thread thread_;

    // The network thread's own.
    std::deque<Transfer*> waiting_;
    std::vector<Transfer*> running_;
    std::map<std::string, int> active_;
};

}  // namespace zv::network::newclass
