#pragma once

#include "api/TransferKind.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace engine {
class Director;
class HttpRequest;
class HttpResponse;
}  // namespace engine

namespace zv::network::newclass {

class CURLRaii;
class CurlShare;
class ParallelTransfers;
struct DeliveryHold;

// The process-wide network-failure report: a function of the failing status
// (-1 for a failed load).
using FailCallback = std::function<void(int status)>;

// The game's HTTP client on libcurl, one per process. A request is sent
// queued (to one worker thread, started on first use, one request at a time
// in order), immediately (performed in parallel by the client's network
// thread, at most getMaxTransfersPerHost() per host and kind at once, the
// rest waiting in send order) or synchronously (on the caller's thread). The
// first two hand the response to the main thread, where the request's
// callback runs; a synchronous send calls it before it returns. All three
// keep their connections and TLS sessions in one share of the client, so a
// call goes out on a kept connection when one is free; a change of the CA
// file (its setting or the file itself) starts a new share.
//
// Success is a completed transfer with a status from 200 to 299. Otherwise
// the status is the server's, -1 when none was obtained (libcurl's message
// in the error text), or 420 when the transfer was cancelled; every layer
// ignores 420.
//
// A foreground request (user data null or pointing to an int holding 1)
// counts for the busy callbacks and is reached by cancel-all; any other is a
// background request.
//
// The client is made by getInstance() and deleted by its own threads when
// the last of them ends after destroyInstance().
class HttpClient {
public:
    static HttpClient* getInstance();
    // The singleton if there is one; never makes a client (clean-up paths).
    static HttpClient* existingInstance();
    // Detaches the singleton: no more deliveries reach the main thread, the
    // worker ends after the requests queued before, and the client deletes
    // itself once its last thread ends. A later getInstance() makes a new one.
    static void destroyInstance();

    // Queued send; the first call starts the worker, even with null.
    void send(engine::HttpRequest* request);
    // Performed by the network thread as soon as the kind's limit for the
    // request's host allows. Null: nothing.
    void sendImmediate(engine::HttpRequest* request, TransferKind kind = TransferKind::Call);
    // Performs on the caller's thread and calls the callback there; takes
    // over the caller's reference to the request. Null: nothing.
    void sendSync(engine::HttpRequest* request);

    // Cancels the transfer performing this request now, or its immediate
    // send still waiting for its turn (420 without a transfer). A queued
    // send is not affected.
    void cancelRequest(engine::HttpRequest* request);
    // Cancels every foreground request: those performing end with 420 at
    // once, immediate sends waiting for their turn too, queued ones when the
    // worker reaches them, without a transfer. Calls busyEndCallback in
    // every case.
    void cancelAllRunningRequests();

    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect();
    // Time-out of a whole transfer.
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead();

    // Immediate transfers per host and kind at once (22 at construction).
    void setMaxTransfersPerHost(int count);
    int getMaxTransfersPerHost() const;

    // Null means the writable folder + "cookieFile.txt"; empty turns cookies off.
    void enableCookies(const char* path);
    std::string getCookieFilename();
    // The CA bundle; empty means the TLS library's default trust store.
    void setSSLVerification(const std::string& caFile);
    std::string getSSLVerification();

    // Calls failCallback when it is set.
    void reportFailure(int status);

    // Holders of the client now: the singleton itself, the worker once
    // started, each immediate send until its reply is handed over, and each
    // reply on its way to the main thread.
    int getThreadCount();
    // Clients made and not yet deleted in this process.
    static int getLiveInstanceCount();
    // Queued and immediate sends of this process whose transfer has not
    // ended yet; a reply already handed to the main thread no longer counts.
    static int getTransfersInFlight();
    // Replies handed to their requests' callbacks in this process so far; a
    // waiting flow tells from it that the network still answers.
    static uint64_t getRepliesHandedOver();

    // Network-failure report of other components; call reportFailure().
    FailCallback failCallback;
    // A first foreground transfer starts / no foreground transfer is left.
    // Called on transfer threads (or the cancelling thread) with the
    // registry lock held: they must not call back into the client.
    std::function<void()> busyStartCallback;
    std::function<void()> busyEndCallback;

    // Used by the transfer handle. Registering returns false, and the
    // handle does not perform, when a cancel reached the request before it
    // started.
    bool registerPerformingRequest(CURLRaii* handle);
    void unregisterPerformingRequest(CURLRaii* handle);
    void cancelAllPerformingRequests();

    static bool isForeground(const engine::HttpRequest* request);

    // The connection share for transfers made under this CA file now.
    std::shared_ptr<CurlShare> connectionShare(const std::string& caFile);

protected:
    virtual ~HttpClient();

private:
    friend struct DeliveryHold;
    friend class ParallelTransfers;

    HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Performs the response's request and fills the response.
    void processResponse(engine::HttpResponse* response, char* errorBuffer);
    // The steps of it: set the handle up for the request (false: not to be
    // performed, the reason in the buffer), and write the outcome.
    bool prepareTransfer(CURLRaii& handle, engine::HttpResponse* response, char* errorBuffer);
    void completeResponse(engine::HttpResponse* response, bool ok, int64_t status, char* errorBuffer);
    void networkThread();
    // Hands the response to the main thread (the delivery holds a
    // reference to it and a thread count); dropped after destroyInstance.
    void postDelivery(engine::HttpResponse* response, bool logUrl);
    // Calls the request's callback with the response.
    static void invokeCallback(engine::HttpResponse* response, bool logUrl);
    bool deliveriesOpen();

    void increaseThreadCount();
    // True when it deleted the client.
    bool decreaseThreadCountAndMayDeleteThis();
    void lazyInitThreadSemphore();

    // Sent requests not started yet, for cancel-all.
    static void addPendingRequest(engine::HttpRequest* request);
    static void forgetPendingRequest(engine::HttpRequest* request);
    // Immediate sends waiting for their turn, counted as busy from the send.
    void addWaiting(CURLRaii* handle);
    static void forgetWaiting(CURLRaii* handle);

    // An immediate send's transfer has ended (its reply, if any, handed over).
    static void transferEnded();

    bool threadStarted = false;

    std::mutex timeoutForConnectMutex;
    int timeoutForConnect = 30;
    std::mutex timeoutForReadMutex;
    int timeoutForRead = 60;

    std::mutex threadCountMutex;
    int threadCount = 1;

    std::mutex schedulerMutex;
    engine::Director* scheduler = nullptr;

    std::mutex requestQueueMutex;
    std::condition_variable requestQueueCondition;
    std::deque<engine::HttpRequest*> requestQueue;

    std::mutex cookieFilenameMutex;
    std::string cookieFilename;
    std::mutex sslCaFilenameMutex;
    std::string sslCaFilename;

    char errorBuffer[256] = {};
    engine::HttpRequest* requestSentinel = nullptr;

    std::mutex shareMutex;
    std::shared_ptr<CurlShare> share;
    // Last: its thread is stopped before anything else of the client goes.
    std::unique_ptr<ParallelTransfers> parallel;
};

}  // namespace zv::network::newclass
