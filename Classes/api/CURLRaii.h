#pragma once

#include <curl/curl.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {
class HttpRequest;
}

namespace zv::network::newclass {

class CurlShare;
class HttpClient;

// One libcurl easy handle for one transfer: on the stack of the thread that
// performs it, or, for an immediate send, made when the request is sent and
// kept until its reply is handed over. While it performs it is in the HTTP
// client's registry under its request, and a canceller reaches it there: the
// flag is read by libcurl's progress calls, which then abort the transfer.
// The handle uses the client's connection share, so a transfer goes out on
// a kept connection when one is free.
class CURLRaii {
public:
    // A libcurl write callback: appends size * count bytes to its target.
    using WriteCallback = size_t (*)(char* data, size_t size, size_t count, void* target);

    CURLRaii();
    ~CURLRaii();
    CURLRaii(const CURLRaii&) = delete;
    CURLRaii& operator=(const CURLRaii&) = delete;

    // Records the request and sets the options every transfer shares: error
    // buffer (at least CURL_ERROR_SIZE bytes), the client's time-outs, TLS
    // with peer and host verification (and the client's CA file when set),
    // every content encoding libcurl decodes, the request's header lines,
    // the client's cookie file when set, redirects to https only, the URL,
    // the two sinks, the progress callback and the client's connection
    // share. False when the handle could not be made or a required option
    // was refused.
    bool init(HttpClient* client, engine::HttpRequest* request, WriteCallback bodySink, void* bodyTarget,
              WriteCallback headerSink, void* headerTarget, char* errorBuffer);

    // Records the client and the request of a handle made before its
    // transfer is set up (an immediate send waiting for its turn).
    void bind(HttpClient* client, engine::HttpRequest* request) {
        client_ = client;
        request_ = request;
    }

    // The method's options, added after init.
    bool setFollowRedirects();
    // POST with the body; an empty body is posted as no data of size 0.
    bool setPost(const char* data, size_t size);
    // A custom method ("PUT", "DELETE"); with data it is sent as the body.
    bool setCustomRequest(const char* method);
    bool setPostData(const char* data, size_t size);

    // Runs the transfer. True only for a completed transfer with a status
    // from 200 to 299. `status` gets the HTTP status when one was read, is
    // left as it was when none was, and becomes 420 when the transfer was
    // cancelled, whatever else happened.
    bool perform(int64_t* status);

    // perform() in steps, for a transfer driven by a multi handle: begin()
    // registers (false, with status 420 due, when a cancel-all reached the
    // request before it started); outcome() reads the result as perform()
    // does; end() leaves the registry.
    bool begin();
    bool outcome(CURLcode code, int64_t* status);
    void end();
    // True once, when the transfer failed on a kept connection before any
    // reply came (the server had closed it): the handle is then set to go
    // out again on a new connection.
    bool retryOnNewConnection(CURLcode code);

    CURL* easy() const { return handle_; }

    engine::HttpRequest* getRequest() const { return request_; }
    HttpClient* getClient() const { return client_; }
    // Set by a canceller; the transfer stops at libcurl's next progress call.
    void cancel() { cancelled_.store(true); }
    bool isCancelled() const { return cancelled_.load(); }
    // An immediate send waiting for its turn: in the registry's waiting list
    // from its send until it starts.
    void setWaiting(bool waiting) { waiting_ = waiting; }
    bool isWaiting() const { return waiting_; }

    // libcurl's progress callback: non-zero (cancelled) aborts the transfer.
    static int curl_progress_callback(void* clientData, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                                      curl_off_t ulNow);

private:
    std::shared_ptr<CurlShare> share_;  // outlives the easy handle
    CURL* handle_;
    curl_slist* headers_ = nullptr;
    std::atomic<bool> cancelled_{false};
    engine::HttpRequest* request_ = nullptr;
    HttpClient* client_ = nullptr;
    char* errorBuffer_ = nullptr;
    bool waiting_ = false;
    bool retried_ = false;
};

}  // namespace zv::network::newclass
