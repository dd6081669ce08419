#pragma once

#include "support/TestCertificates.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class SSLServer;
struct Request;
struct Response;
}  // namespace httplib

namespace testing_support {

// One scripted answer of the test server.
struct TestReply {
    TestReply() = default;
    TestReply(int status, std::string body = {}) : status(status), body(std::move(body)) {}

    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    // Send the body gzip-compressed with "Content-Encoding: gzip".
    bool gzip = false;
    // Extra header lines, such as a "Location".
    std::vector<std::pair<std::string, std::string>> headers;
};

// What the server received.
struct ReceivedRequest {
    std::string method;
    std::string path;
    std::string body;
    std::map<std::string, std::string> headers;  // names in lower case
    // The client's port: requests with one port came on one connection.
    int clientPort = -1;

    // The value of a header, empty when absent (any case of the name).
    std::string header(const std::string& name) const;
};

// An HTTPS server on an ephemeral 127.0.0.1 port, in the test process, with
// replies scripted per path (any method). A path without a script answers
// 404 "no script". Everything it starts ends in stop() or the destructor:
// hanging and dripping replies are cut short there.
class TestHttpsServer {
public:
    explicit TestHttpsServer(const CertificateFiles& identity);
    ~TestHttpsServer();
    TestHttpsServer(const TestHttpsServer&) = delete;
    TestHttpsServer& operator=(const TestHttpsServer&) = delete;

    // Binds and starts serving on a thread of its own; false when it cannot.
    bool start();
    void stop();

    int port() const { return port_; }
    // "https://127.0.0.1:<port>" followed by the path.
    std::string url(const std::string& path) const;

    // Every request to the path gets this reply.
    void reply(const std::string& path, TestReply reply);
    // One reply per request, in order; the last one repeats.
    void replySequence(const std::string& path, std::vector<TestReply> replies);
    // A 302 to the location.
    void redirect(const std::string& path, const std::string& location);
    // A slow 200: `pieces` chunks of `piece`, one every `interval`, served
    // uncompressed.
    void drip(const std::string& path, size_t pieces, std::chrono::milliseconds interval,
              const std::string& piece = ".");
    // Takes the request and answers nothing until releaseHangs() or stop()
    // (then 503), or at most `limit`.
    void hang(const std::string& path, std::chrono::milliseconds limit = std::chrono::seconds(30));
    void releaseHangs();

    // Keep-alive connections: at most this many requests each (default 5).
    void setKeepAliveMaxCount(size_t count);
    // Connections served at once (default: the library's, about one per
    // core); more wait. Call before start().
    void setThreadCount(size_t count);

    std::vector<ReceivedRequest> received() const;
    std::vector<ReceivedRequest> received(const std::string& path) const;
    size_t count(const std::string& path) const;
    // Connections (client ports) the requests to the path came on.
    size_t connections(const std::string& path) const;
    // Waits until `count` requests to the path have arrived, at most `limit`.
    bool waitForRequests(const std::string& path, size_t count, std::chrono::milliseconds limit) const;

private:
    struct Script;

    void handle(const httplib::Request& request, httplib::Response& response);
    // Sleeps up to `interval`; false once the server is stopping.
    bool pause(std::chrono::milliseconds interval);

    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = -1;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::string, std::shared_ptr<Script>> scripts_;
    std::vector<ReceivedRequest> received_;
    bool stopping_ = false;
    unsigned hangGeneration_ = 0;
};

}  // namespace testing_support
