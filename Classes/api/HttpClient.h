#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace engine {
class Director;
class HttpRequest;
class HttpResponse;
}  // namespace engine

namespace zv::network::newclass {

class CURLRaii;
struct DeliveryHold;

// The process-wide network-failure report: a function of the failing status
// (-1 for a failed load).
using FailCallback = std::function<void(int status)>;

// The game's HTTP client on libcurl, one per process. A request is sent
// queued (to one worker thread, started on first use), immediately (on a
// detached thread of its own) or synchronously (on the caller's thread). The
// first two hand the response to the main thread, where the request's
// callback runs; a synchronous send calls it before it returns.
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
    // Detaches the singleton: no more deliveries reach the main thread, the
    // worker ends after the requests queued before, and the client deletes
    // itself once its last thread ends. A later getInstance() makes a new one.
    static void destroyInstance();

    // Queued send; the first call starts the worker, even with null.
    void send(engine::HttpRequest* request);
    // Send on a detached thread of its own. Null: nothing.
    void sendImmediate(engine::HttpRequest* request);
    // Performs on the caller's thread and calls the callback there; takes
    // over the caller's reference to the request. Null: nothing.
    void sendSync(engine::HttpRequest* request);

    // Cancels the transfer performing this request now, if there is one.
    void cancelRequest(engine::HttpRequest* request);
    // Cancels every foreground request: those performing end with 420 at
    // once; those sent but not started yet end with 420 when they start,
    // without a transfer. Calls busyEndCallback in every case.
    void cancelAllRunningRequests();

    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect();
    // Time-out of a whole transfer.
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead();

    // Null means the writable folder + "cookieFile.txt"; empty turns cookies off.
    void enableCookies(const char* path);
    std::string getCookieFilename();
    // The CA bundle; empty means the TLS library's default trust store.
    void setSSLVerification(const std::string& caFile);
    std::string getSSLVerification();

    // Calls failCallback when it is set.
    void reportFailure(int status);

    // Threads holding the client now, the singleton's own count included.
    int getThreadCount();
    // Clients made and not yet deleted in this process.
    static int getLiveInstanceCount();

    // Network-failure report of other components; call reportFailure().
    FailCallback failCallback;
    // A first foreground transfer starts / no foreground transfer is left.
    // Called on transfer threads (or the cancelling thread) with the
    // registry lock held: they must not call back into the client.
    std::function<void()> busyStartCallback;
    std::function<void()> busyEndCallback;

    // Used by the transfer handle. Registering returns false, and the
    // handle does not perform, when a cancel-all reached the request
    // before it started.
    bool registerPerformingRequest(CURLRaii* handle);
    void unregisterPerformingRequest(CURLRaii* handle);
    void cancelAllPerformingRequests();

    static bool isForeground(const engine::HttpRequest* request);

protected:
    virtual ~HttpClient();

private:
    friend struct DeliveryHold;

    HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Performs the response's request and fills the response.
    void processResponse(engine::HttpResponse* response, char* errorBuffer);
    void networkThread();
    void networkThreadAlone(engine::HttpRequest* request, engine::HttpResponse* response);
    // Hands the response to the main thread (the delivery holds a
    // reference to it and a thread count); dropped after destroyInstance.
    void postDelivery(engine::HttpResponse* response, bool logUrl);
    // Calls the request's callback with the response.
    static void invokeCallback(engine::HttpResponse* response, bool logUrl);
    bool deliveriesOpen();

    void increaseThreadCount();
    void decreaseThreadCountAndMayDeleteThis();
    void lazyInitThreadSemphore();

    // Sent requests not started yet, for cancel-all.
    static void addPendingRequest(engine::HttpRequest* request);
    static void forgetPendingRequest(engine::HttpRequest* request);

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
};

}  // namespace zv::network::newclass
