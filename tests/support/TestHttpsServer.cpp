/*
 * Answers HTTPS requests on loopback from scripts stored per path and records each request it
 * handles. The library's worker threads run handle(), which records the request, looks up the
 * script and then replies, waits or streams. Scripts, records, the stop flag and the hang counter
 * are shared with the test's thread under mutex_. One condition variable, changed_, signals
 * arrivals, hang releases and shutdown alike, so each waiter checks its own predicate. stop()
 * wakes waiting handlers before it joins the server thread.
 */
#include "support/TestHttpsServer.h"

#include <httplib.h>
#include <zlib.h>

#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>

namespace testing_support {

// `kind` decides which fields count: Replies uses `replies` and `next`, Drip uses `pieces`,
// `interval` and `piece`, Hang uses `interval` as its limit. Only `next` changes once the script
// is in scripts_, so handlers read the others without the lock.
struct TestHttpsServer::Script {
    enum class Kind { Replies, Drip, Hang } kind = Kind::Replies;
    std::vector<TestReply> replies;
    size_t next = 0;
    size_t pieces = 0;
    std::chrono::milliseconds interval{0};
    std::string piece;
};

namespace {

std::string lower(std::string text) {
    // tolower() is undefined for negative values, so bytes above 127 must arrive as unsigned char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string gzipped(const std::string& text) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip wrapper instead of a zlib one.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("test server: deflateInit2 failed");
    }
    // Room for the worst case lets a single deflate() call with Z_FINISH complete the stream.
    std::string out(deflateBound(&stream, text.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("test server: deflate failed");
    return out;
}

// The library listens with a backlog of 5: a burst of new connections then
// loses handshakes, each waiting a second for the retry. Listening again on
// the same socket only raises the backlog.
void raiseListenBacklog(int port) {
    rlimit limit{};
    // The soft limit bounds the descriptor numbers to try. An unlimited, larger or unreadable
    // limit falls back to 65536.
    const int last = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < 65536
                         ? static_cast<int>(limit.rlim_cur)
                         : 65536;
    for (int fd = 0; fd < last; ++fd) {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        int listening = 0;
        socklen_t flagLength = sizeof listening;
        // getsockname() fails for closed descriptors and non-sockets, which skips them.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 || address.sin_family != AF_INET ||
            ntohs(address.sin_port) != port) {
            continue;
        }
        // Accepted connections share the server's local port, so the port alone does not identify
        // the listening socket.
        if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &flagLength) == 0 && listening) {
            listen(fd, 1024);
            return;
        }
    }
}

}  // namespace

std::string ReceivedRequest::header(const std::string& name) const {
    // handle() stores names in lower case, so "Content-Type" is looked up as "content-type".
    auto found = headers.find(lower(name));
    return found == headers.end() ? std::string() : found->second;
}

TestHttpsServer::TestHttpsServer(const CertificateFiles& identity)
    : server_(std::make_unique<httplib::SSLServer>(identity.certificate.c_str(), identity.privateKey.c_str())) {
    auto handler = [this](const httplib::Request& request, httplib::Response& response) { handle(request, response); };
    // The pattern matches every path, which leaves the choice of reply to handle() and scripts_.
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    server_->Put(".*", handler);
    server_->Delete(".*", handler);
    server_->set_keep_alive_timeout(1);
    // Headers and body go out in separate writes; without this each reply
    // waits for the peer's delayed acknowledgement.
    server_->set_tcp_nodelay(true);
}

TestHttpsServer::~TestHttpsServer() { stop(); }

bool TestHttpsServer::start() {
    // False when the certificate or key did not load, or when the server thread already exists.
    // stop() leaves stopping_ set for good, so use one start per object.
    if (!server_->is_valid() || thread_.joinable()) return false;
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    raiseListenBacklog(port_);
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only reaches a server whose accept loop runs.
    for (int i = 0; i < 5000 && !server_->is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!server_->is_running()) {
        stop();
        return false;
    }
    return true;
}

void TestHttpsServer::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so a waiter between its check and its sleep cannot miss the
        // notification.
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        // The accept loop may still be starting; stop() needs it running.
        for (int i = 0; i < 5000 && !server_->is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        server_->stop();
        // Handlers use this object's members, so the thread must end before those are destroyed.
        thread_.join();
    }
}

std::string TestHttpsServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

void TestHttpsServer::reply(const std::string& path, TestReply reply) { replySequence(path, {std::move(reply)}); }

void TestHttpsServer::replySequence(const std::string& path, std::vector<TestReply> replies) {
    auto script = std::make_shared<Script>();
    // An empty list is allowed: handle() then sends a default TestReply, a 200 without a body.
    script->replies = std::move(replies);
    std::lock_guard<std::mutex> lock(mutex_);
    // Replacing a script restarts its sequence. A request already being served keeps the old one
    // through its shared pointer.
    scripts_[path] = script;
}

void TestHttpsServer::redirect(const std::string& path, const std::string& location) {
    TestReply reply;
    reply.status = 302;
    reply.headers.emplace_back("Location", location);
    // The local `reply` hides the method, hence `this->`.
    this->reply(path, reply);
}

void TestHttpsServer::drip(const std::string& path, size_t pieces, std::chrono::milliseconds interval,
                           const std::string& piece) {
    auto script = std::make_shared<Script>();
    script->kind = Script::Kind::Drip;
    // The pause comes before each piece: 10 pieces at 50 ms take about 500 ms, the first arriving
    // after 50 ms.
    script->pieces = pieces;
    script->interval = interval;
    script->piece = piece;
    std::lock_guard<std::mutex> lock(mutex_);
    scripts_[path] = script;
}

void TestHttpsServer::hang(const std::string& path, std::chrono::milliseconds limit) {
    auto script = std::make_shared<Script>();
    script->kind = Script::Kind::Hang;
    script->interval = limit;
    std::lock_guard<std::mutex> lock(mutex_);
    scripts_[path] = script;
}

void TestHttpsServer::releaseHangs() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A counter rather than a flag: it frees the requests already hanging, while later ones
        // note the new number and hang again.
        ++hangGeneration_;
    }
    changed_.notify_all();
}

void TestHttpsServer::setKeepAliveMaxCount(size_t count) { server_->set_keep_alive_max_count(count); }

void TestHttpsServer::setThreadCount(size_t count) {
    // The library calls this when it begins listening and owns the pool, so `count` is captured by
    // value.
    server_->new_task_queue = [count] { return new httplib::ThreadPool(count); };
}

std::vector<ReceivedRequest> TestHttpsServer::received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

std::vector<ReceivedRequest> TestHttpsServer::received(const std::string& path) const {
    std::vector<ReceivedRequest> out;
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& request : received_) {
        if (request.path == path) out.push_back(request);
    }
    return out;
}

size_t TestHttpsServer::count(const std::string& path) const { return received(path).size(); }

size_t TestHttpsServer::connections(const std::string& path) const {
    std::set<int> ports;
    // Repeated ports collapse in the set: requests from ports 40001, 40001 and 40002 give 2.
    for (const auto& request : received(path)) ports.insert(request.clientPort);
    return ports.size();
}

bool TestHttpsServer::waitForRequests(const std::string& path, size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // Waiting releases the mutex, which handle() needs to add records. Requests that came before
    // this call count too.
    return changed_.wait_for(lock, limit, [&] {
        return static_cast<size_t>(std::count_if(received_.begin(), received_.end(),
                                                 [&](const ReceivedRequest& r) { return r.path == path; })) >= count;
    });
}

bool TestHttpsServer::pause(std::chrono::milliseconds interval) {
    std::unique_lock<std::mutex> lock(mutex_);
    // wait_for() returns the predicate's value, so a full interval gives true and shutdown gives
    // false. Other notifications do not shorten the pause.
    return !changed_.wait_for(lock, interval, [this] { return stopping_; });
}

void TestHttpsServer::handle(const httplib::Request& request, httplib::Response& response) {
    ReceivedRequest record;
    record.method = request.method;
    record.path = request.path;
    record.body = request.body;
    record.clientPort = request.remote_port;
    // When a header is repeated, the last value replaces the earlier ones.
    for (const auto& [name, value] : request.headers) record.headers[lower(name)] = value;

    std::shared_ptr<Script> script;
    TestReply reply;
    unsigned generation = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        received_.push_back(record);
        // Read under the same lock that records the request. A test that sees the arrival and then
        // calls releaseHangs() therefore always changes this number.
        generation = hangGeneration_;
        auto found = scripts_.find(request.path);
        if (found != scripts_.end()) {
            script = found->second;
            if (script->kind == Script::Kind::Replies && !script->replies.empty()) {
                // `next` may run past the end and is clamped here: with two replies, requests get
                // index 0, 1, 1, 1.
                reply = script->replies[std::min(script->next, script->replies.size() - 1)];
                ++script->next;
            }
        }
    }
    changed_.notify_all();

    if (!script) {
        response.status = 404;
        response.set_content("no script", "text/plain");
        return;
    }
    switch (script->kind) {
        case Script::Kind::Hang: {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait_for(lock, script->interval, [&] { return stopping_ || hangGeneration_ != generation; });
            response.status = 503;
            response.set_content("released", "text/plain");
            return;
        }
        case Script::Kind::Drip: {
            response.status = 200;
            // The library calls the provider after handle() has returned, so the countdown and the
            // script live in shared pointers.
            auto left = std::make_shared<size_t>(script->pieces);
            response.set_chunked_content_provider(
                "application/octet-stream", [this, script, left](size_t, httplib::DataSink& sink) {
                    if (*left == 0) {
                        sink.done();
                        return true;
                    }
                    // Returning false aborts the response, so the client sees a chunked body
                    // without its end.
                    if (!pause(script->interval)) return false;
                    --*left;
                    return sink.write(script->piece.data(), script->piece.size());
                });
            return;
        }
        case Script::Kind::Replies:
            break;
    }
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    if (reply.gzip) {
        response.set_header("Content-Encoding", "gzip");
        // A type the server never compresses again on its own.
        response.set_content(gzipped(reply.body), "application/octet-stream");
    } else if (!reply.body.empty()) {
        // `contentType` applies only here: gzip replies have a fixed type, and an empty plain body
        // sets none.
        response.set_content(reply.body, reply.contentType);
    }
}

}  // namespace testing_support
