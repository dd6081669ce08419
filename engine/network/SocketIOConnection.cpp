// The only file that sees Boost.Beast: it is slow to compile, so the rest of
// the engine reaches the WebSocket through SocketIOConnection alone.

// Asio's memory fences are invisible to the thread sanitizer. They are not
// needed here: one thread runs the I/O context, and work posted from other
// threads goes through its scheduler's lock. This is the only file that
// includes Asio, so the choice is the same everywhere.
#define BOOST_ASIO_DISABLE_FENCED_BLOCK

#include "engine/network/SocketIOConnection.h"

#include "engine/network/EngineIOPacket.h"
#include "engine/base/Log.h"
#include "engine/network/SocketIOPacket.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http/field.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

namespace engine {
namespace network {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;
using error_code = boost::system::error_code;

namespace {

// Server pushes are small JSON documents; a frame beyond this ends the connection.
constexpr size_t kLargestFrame = 8 * 1024 * 1024;
// Packets sent before the connection is up wait, up to this many.
constexpr size_t kLargestOutbox = 1000;
// After the close timeout, the worker gets this long to notice that its I/O was cut.
constexpr auto kCutGrace = std::chrono::milliseconds(1000);

// A short, printable view of a dropped packet for the log.
std::string preview(const std::string& text) {
    // Counts bytes, not characters: a 45-byte packet shows as 40 characters and "...". A byte
    // outside printable ASCII becomes ".", so a two-byte UTF-8 character shows as two dots.
    constexpr size_t kShown = 40;
    std::string shown;
    for (size_t i = 0; i < text.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        shown += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '.';
    }
    if (text.size() > kShown) shown += "...";
    return shown;
}

}  // namespace

namespace {
class SessionBase;
}  // namespace

// What the owner and the worker thread have in common. Both hold it by shared_ptr, so a worker
// that outlives its SocketIOConnection still finds its settings, mutexes and flags. The two
// mutexes are separate so that a report in progress does not hold up post() or the worker's end
// signal.
class SocketIOConnection::Shared {
public:
    Shared(Settings settingsIn, Reporter reporterIn)
        : settings(std::move(settingsIn)), ioc(std::make_unique<net::io_context>(1)), reporter(std::move(reporterIn)) {}

    // Runs `work` on the worker's thread; dropped once the worker has gone.
    void post(std::function<void()> work) {
        // The lock keeps the worker from taking ioc away between the test and the post.
        std::lock_guard<std::mutex> lock(mutex);
        if (ioc) net::post(*ioc, std::move(work));
    }

    void report(SocketIOReport item) {
        // The reporter runs under the lock, so silence() waits for a report in progress and none
        // starts after it returns. The reporter must not call back into report() or silence(),
        // because std::mutex is not recursive.
        std::lock_guard<std::mutex> lock(reportMutex);
        if (!silenced) reporter(std::move(item));
    }

    void silence() {
        std::lock_guard<std::mutex> lock(reportMutex);
        silenced = true;
    }

    bool waitForWorker(std::chrono::milliseconds limit) {
        // The predicate covers a worker that finished before the wait began. False means that
        // `limit` ran out first.
        std::unique_lock<std::mutex> lock(mutex);
        return workerEnded.wait_for(lock, limit, [this] { return workerDone; });
    }

    void cutIO() {
        std::lock_guard<std::mutex> lock(mutex);
        // Makes run() return without running the remaining handlers; those are destroyed with the
        // context in runWorker().
        if (ioc) ioc->stop();
    }

    const Settings settings;
    // Written by both threads and read through hasEnded(), hence atomic. It is set before the
    // final report goes out, so the owner can see the end before that report has run on its side.
    std::atomic<bool> ended{false};
    // Set and read on the worker thread only.
    SessionBase* session = nullptr;

    std::mutex mutex;  // guards ioc and workerDone
    std::condition_variable workerEnded;
    std::unique_ptr<net::io_context> ioc;  // created here, destroyed by the worker
    bool workerDone = false;
    std::thread worker;

private:
    Reporter reporter;
    std::mutex reportMutex;  // guards silenced and each report
    bool silenced = false;
};

namespace {

// The Engine.IO and socket.io side of one connection, on the worker thread.
// The stream-specific steps (TCP, TLS, WebSocket) are the subclass's.
class SessionBase : public std::enable_shared_from_this<SessionBase> {
public:
    SessionBase(net::io_context& ioc, SocketIOConnection::Shared& shared)
        : ioc_(ioc),
          shared_(shared),
          settings_(shared.settings),
          resolver_(ioc),
          connectTimer_(ioc),
          heartbeatTimer_(ioc),
          livenessTimer_(ioc),
          closeTimer_(ioc) {}
    virtual ~SessionBase() = default;

    void start() {
        std::string reason;
        // A failure here, for example unreadable certificate authorities, is reported like a
        // failed connection, before any I/O starts.
        if (!prepare(reason)) {
            fail(reason);
            return;
        }
        // One deadline covers the name lookup, TCP, TLS, the WebSocket handshake, the open packet
        // and the namespace connect. The handler tests the phase as well, because a wait that has
        // already completed can no longer be cancelled.
        connectTimer_.expires_after(settings_.connectTimeout);
        connectTimer_.async_wait([self = shared_from_this()](const error_code& error) {
            if (!error && self->phase_ < Phase::Connected) self->fail("connect timed out");
        });

        const SocketIOAddress& address = settings_.address;
        if (address.isNumericHost()) {
            error_code error;
            const auto ip = net::ip::make_address(address.host(), error);
            if (error) {
                fail("bad host address");
                return;
            }
            phase_ = Phase::Connecting;
            connectTransport({tcp::endpoint(ip, address.port())});
            return;
        }
        phase_ = Phase::Resolving;
        resolver_.async_resolve(
            address.host(), std::to_string(address.port()),
            [self = shared_from_this()](const error_code& error, const tcp::resolver::results_type& results) {
                // A lookup may complete after a timeout or a close has ended the session; its
                // result is then ignored.
                if (self->phase_ != Phase::Resolving) return;
                if (error) {
                    self->fail("cannot resolve " + self->settings_.address.host() + ": " + error.message());
                    return;
                }
                std::vector<tcp::endpoint> endpoints;
                for (const auto& entry : results) endpoints.push_back(entry.endpoint());
                self->phase_ = Phase::Connecting;
                self->connectTransport(endpoints);
            });
    }

    // A socket.io packet from the owner.
    void queuePacket(std::string packet) {
        if (phase_ >= Phase::Closing) {
            log("socket.io: %s: not connected any more; a packet was dropped", logName().c_str());
            return;
        }
        if (phase_ == Phase::Connected) {
            queueFrame(EngineIOPacket::encode(EngineIOPacket::Type::Message, packet));
            return;
        }
        // With 1000 packets waiting, the next one is dropped and the earlier ones stay, in order.
        if (outbox_.size() >= kLargestOutbox) {
            log("socket.io: %s: too many packets wait for the connection; one was dropped", logName().c_str());
            return;
        }
        outbox_.push_back(std::move(packet));
    }

    // The owner ends the connection: leave the server, then close. A
    // connection that is not up yet has nobody to take leave of: it is cut.
    void requestClose() {
        if (phase_ >= Phase::Closing) return;
        finalReported_ = true;  // the owner reports this end itself
        shared_.ended = true;
        if (phase_ != Phase::Connected) {
            cut();
            return;
        }
        // Queued while the phase is still Connected, so it follows the frames already waiting.
        // closePolitely() then finds a write in progress and puts the WebSocket close behind it.
        queueFrame(EngineIOPacket::encode(EngineIOPacket::Type::Message, SocketIOPacket::encodeDisconnect()));
        closePolitely();
    }

protected:
    // The order matters, since phases are compared with < and >=. Everything before Connected is
    // still being set up; from Closing on, packets are neither accepted from the owner nor handled
    // when they arrive.
    enum class Phase { Resolving, Connecting, Handshaking, AwaitingOpen, AwaitingConnect, Connected, Closing, Ended };

    // Stream-specific steps. Each completion comes back through the
    // on...() functions below.
    virtual bool prepare(std::string& reason) = 0;
    virtual void connectTransport(const std::vector<tcp::endpoint>& endpoints) = 0;
    virtual void readFrame() = 0;
    virtual void writeFrame(const std::string& frame) = 0;
    virtual void closeTransport() = 0;
    virtual void cutTransport() = 0;

    std::string logName() const { return settings_.address.logName(); }
    std::string target() const { return settings_.address.handshakeTarget(settings_.engineIOVersion); }

    void onHandshaken() {
        if (phase_ != Phase::Handshaking) return;
        phase_ = Phase::AwaitingOpen;
        // The first read starts a chain: onRead() asks for the next frame until the session ends,
        // so one read is pending at a time.
        readFrame();
    }

    void onConnectStepFailed(const std::string& what, const error_code& error) {
        // Once the session is ending, the failure of a pending step is a consequence of that and
        // not a new fault.
        if (phase_ >= Phase::Closing || error == net::error::operation_aborted) return;
        fail(what + ": " + error.message());
    }

    void onRead(const error_code& error, bool isText, std::string frame) {
        if (phase_ == Phase::Ended) return;
        if (error) {
            onReadError(error);
            return;
        }
        // While closing, frames are still read but their contents are ignored; the read is what
        // notices the end of the stream.
        if (phase_ != Phase::Closing) handleFrame(isText, frame);
        // handleFrame() may have cut the connection, so the phase is tested again before the next
        // read.
        if (phase_ != Phase::Ended) readFrame();
    }

    void onWritten(const error_code& error) {
        writing_ = false;
        if (error) {
            // The queue is given up with the connection. During closing the failure is not
            // reported, and closeTimer_ ends the session at the latest.
            writeQueue_.clear();
            if (phase_ < Phase::Closing) fail("send failed: " + error.message());
            return;
        }
        // The frame leaves the queue only now, because the write was using its memory. The next
        // write starts from here, which keeps the frames in order and one write in progress at a
        // time.
        writeQueue_.pop_front();
        if (!writeQueue_.empty()) {
            writeNext();
        } else if (closeAfterWrites_) {
            closeAfterWrites_ = false;
            closeTransport();
        }
    }

    void onTransportClosed() {
        closeTimer_.cancel();
        cut();
    }

    void setHandshaking() { phase_ = Phase::Handshaking; }
    bool isClosing() const { return phase_ >= Phase::Closing; }

    net::io_context& ioc_;
    SocketIOConnection::Shared& shared_;
    const SocketIOConnection::Settings& settings_;

private:
    void onReadError(const error_code& error) {
        if (phase_ == Phase::Closing) {
            // Our close, or the peer's answer to it.
            cut();
            return;
        }
        // A close frame from the server is an orderly end and is reported as Closed; a stream that
        // breaks without one is reported as an error below.
        if (error == websocket::error::closed) {
            finish(SocketIOReport::Kind::Closed, "closed by the server");
            cut();
            return;
        }
        if (error == net::error::operation_aborted) {
            cut();
            return;
        }
        fail("connection lost: " + error.message());
    }

    void handleFrame(bool isText, const std::string& frame) {
        if (!isText) {
            log("socket.io: %s: a binary frame was dropped (%zu bytes)", logName().c_str(), frame.size());
            return;
        }
        EngineIOPacket::Type type;
        std::string payload;
        if (!EngineIOPacket::parse(frame, type, payload)) {
            dropped("unknown Engine.IO packet", frame);
            return;
        }
        // Other packets are dropped until the open packet has supplied the ping intervals; the
        // connection itself goes on waiting for it.
        if (phase_ == Phase::AwaitingOpen && type != EngineIOPacket::Type::Open) {
            dropped("packet before the open packet", frame);
            return;
        }
        switch (type) {
        case EngineIOPacket::Type::Open:
            handleOpen(payload, frame);
            break;
        case EngineIOPacket::Type::Close:
            finish(SocketIOReport::Kind::Closed, "closed by the server");
            closePolitely();
            break;
        case EngineIOPacket::Type::Ping:
            // The ping's payload goes back in the pong. In v4 the ping also renews the deadline:
            // with an interval of 25000 ms and a timeout of 20000 ms, the next one must come
            // within 45000 ms.
            queueFrame(EngineIOPacket::encode(EngineIOPacket::Type::Pong, payload));
            if (settings_.engineIOVersion >= 4) armLiveness(pingIntervalMs_ + pingTimeoutMs_);
            break;
        case EngineIOPacket::Type::Pong:
            // A pong clears the deadline only while one is awaited; a stray pong changes nothing.
            if (settings_.engineIOVersion < 4 && awaitingPong_) {
                awaitingPong_ = false;
                disarmLiveness();
            }
            break;
        case EngineIOPacket::Type::Message:
            handleSocketIO(payload, frame);
            break;
        case EngineIOPacket::Type::Upgrade:
        case EngineIOPacket::Type::Noop:
            break;
        }
    }

    void handleOpen(const std::string& payload, const std::string& frame) {
        if (phase_ != Phase::AwaitingOpen) {
            dropped("a second open packet", frame);
            return;
        }
        EngineIOPacket::Handshake handshake;
        std::string error;
        if (!EngineIOPacket::parseOpen(payload, handshake, error)) {
            fail("bad handshake: " + error);
            return;
        }
        pingIntervalMs_ = handshake.pingIntervalMs;
        pingTimeoutMs_ = handshake.pingTimeoutMs;
        // connectTimer_ keeps running: the session counts as up only after the Connect packet, and
        // until then queuePacket() still fills outbox_.
        phase_ = Phase::AwaitingConnect;
        if (settings_.engineIOVersion >= 4) {
            queueFrame(EngineIOPacket::encode(EngineIOPacket::Type::Message, SocketIOPacket::encodeConnect()));
            armLiveness(pingIntervalMs_ + pingTimeoutMs_);
        } else {
            armHeartbeat();
        }
    }

    void handleSocketIO(const std::string& payload, const std::string& frame) {
        SocketIOPacket packet;
        std::string error;
        if (!SocketIOPacket::parse(payload, packet, error)) {
            dropped(error, frame);
            return;
        }
        // A packet for another namespace leaves this session alone, even if it is a disconnect or
        // a connect error.
        if (packet.nsp != "/") {
            dropped("packet for another namespace", frame);
            return;
        }
        switch (packet.type) {
        case SocketIOPacket::Type::Connect:
            if (phase_ != Phase::AwaitingConnect) {
                dropped("repeated connect", frame);
                return;
            }
            // The phase changes first, because it sends later packets straight to the write queue.
            // Connected is reported before the waiting packets go out, so the owner learns of the
            // connection before any answer to them. Packets posted meanwhile run after this
            // handler and so stay behind the older ones.
            phase_ = Phase::Connected;
            connectTimer_.cancel();
            shared_.report({SocketIOReport::Kind::Connected, std::string(), std::string()});
            for (auto& waiting : outbox_)
                queueFrame(EngineIOPacket::encode(EngineIOPacket::Type::Message, waiting));
            outbox_.clear();
            break;
        case SocketIOPacket::Type::Disconnect:
            finish(SocketIOReport::Kind::Closed, "disconnected by the server");
            closePolitely();
            break;
        case SocketIOPacket::Type::Event: {
            if (phase_ != Phase::Connected) {
                dropped("event before the connection", frame);
                return;
            }
            std::string name;
            std::string argument;
            if (!SocketIOPacket::readEvent(packet.data, name, argument, error)) {
                dropped(error, frame);
                return;
            }
            // The delegate gets "connect" as a local event when the connection is up; a server
            // event of that name could not be told apart from it.
            if (SocketIOPacket::isReservedEventName(name)) {
                dropped("event with a reserved name", frame);
                return;
            }
            // The event is still delivered; only the acknowledgement is left out.
            if (packet.ackId >= 0)
                log("socket.io: %s: the server asked for an acknowledgement, which this client does not send",
                    logName().c_str());
            shared_.report({SocketIOReport::Kind::Event, std::move(name), std::move(argument)});
            break;
        }
        case SocketIOPacket::Type::ConnectError:
            fail("refused by the server: " + SocketIOPacket::connectErrorText(packet.data));
            break;
        case SocketIOPacket::Type::Ack:
            dropped("acknowledgement nobody asked for", frame);
            break;
        case SocketIOPacket::Type::BinaryEvent:
        case SocketIOPacket::Type::BinaryAck:
            dropped("binary packets are not supported", frame);
            break;
        }
    }

    void dropped(const std::string& why, const std::string& frame) {
        log("socket.io: %s: malformed packet dropped (%s): \"%s\"", logName().c_str(), why.c_str(), preview(frame).c_str());
    }

    // v4: the server pings; without a ping in interval + timeout it is gone.
    // v3: a pong must follow our ping within the timeout.
    void armLiveness(long milliseconds) {
        // Re-arming the timer does not recall a handler that is already queued to run, so each
        // arming takes a new number. If 5 was armed and a ping then arms 6, a late handler of 5
        // sees 6 and returns instead of failing a live connection.
        const unsigned generation = ++livenessGeneration_;
        livenessTimer_.expires_after(std::chrono::milliseconds(milliseconds));
        livenessTimer_.async_wait([self = shared_from_this(), generation](const error_code& error) {
            if (error || generation != self->livenessGeneration_ || self->isClosing()) return;
            self->fail("ping timeout");
        });
    }

    void disarmLiveness() {
        ++livenessGeneration_;
        livenessTimer_.cancel();
    }

    // v3: the client pings at the server's interval.
    void armHeartbeat() {
        heartbeatTimer_.expires_after(std::chrono::milliseconds(pingIntervalMs_));
        heartbeatTimer_.async_wait([self = shared_from_this()](const error_code& error) {
            if (error || self->isClosing()) return;
            self->queueFrame(EngineIOPacket::encode(EngineIOPacket::Type::Ping));
            // Later pings do not move a deadline that is already running. With an interval of 5000
            // ms and a timeout of 20000 ms, a ping at 5000 ms without a pong fails the session at
            // 25000 ms, although more pings went out at 10000, 15000 and 20000 ms.
            if (!self->awaitingPong_) {
                self->awaitingPong_ = true;
                self->armLiveness(self->pingTimeoutMs_);
            }
            self->armHeartbeat();
        });
    }

    void queueFrame(std::string frame) {
        // While closing, a frame is taken only as long as the close itself has not started; no
        // data may follow a close frame.
        if (phase_ == Phase::Ended || (phase_ == Phase::Closing && !closeAfterWrites_)) return;
        writeQueue_.push_back(std::move(frame));
        if (!writing_) writeNext();
    }

    void writeNext() {
        writing_ = true;
        // The reference to the front element stays valid during the write, because push_back on a
        // deque does not move existing elements.
        writeFrame(writeQueue_.front());
    }

    void stopTimers() {
        // closeTimer_ is left out, since closePolitely() calls this just before arming that timer;
        // cut() cancels it separately.
        resolver_.cancel();
        connectTimer_.cancel();
        heartbeatTimer_.cancel();
        disarmLiveness();
    }

    // The one final report of this connection.
    void finish(SocketIOReport::Kind kind, const std::string& reason) {
        // The first end wins: what goes wrong afterwards, such as a read error after the server's
        // close packet, is not reported again.
        if (finalReported_) return;
        finalReported_ = true;
        shared_.ended = true;
        log("socket.io: %s: %s: %s", logName().c_str(), kind == SocketIOReport::Kind::Closed ? "closed" : "failed",
            reason.c_str());
        shared_.report({kind, std::string(), reason});
    }

    void fail(const std::string& reason) {
        finish(SocketIOReport::Kind::Error, reason);
        cut();
    }

    // The WebSocket closing handshake, within the close timeout.
    void closePolitely() {
        if (phase_ >= Phase::Closing) return;
        stopTimers();
        phase_ = Phase::Closing;
        // If the server does not complete the closing handshake in time, the timer cuts the
        // connection, so the worker need not wait for it.
        closeTimer_.expires_after(settings_.closeTimeout);
        closeTimer_.async_wait([self = shared_from_this()](const error_code& error) {
            if (!error) self->cut();
        });
        // The write in progress and those queued behind it go out first; onWritten() starts the
        // close once the queue is empty.
        if (writing_) {
            closeAfterWrites_ = true;
        } else {
            closeTransport();
        }
    }

    // Ends all I/O at once; every pending operation completes aborted.
    void cut() {
        if (phase_ == Phase::Ended) return;
        // Set before the rest, so that a second cut() returns at once and late completions see
        // that the session is over. When no operation is pending any more, the handlers have let
        // go of the session and run() returns, which ends the worker.
        phase_ = Phase::Ended;
        stopTimers();
        closeTimer_.cancel();
        outbox_.clear();
        cutTransport();
    }

    tcp::resolver resolver_;
    net::steady_timer connectTimer_;
    net::steady_timer heartbeatTimer_;
    net::steady_timer livenessTimer_;
    net::steady_timer closeTimer_;
    unsigned livenessGeneration_ = 0;

    Phase phase_ = Phase::Resolving;
    // True once the end has been reported, or once the owner has asked for it and so needs no
    // report.
    bool finalReported_ = false;
    long pingIntervalMs_ = 0;
    long pingTimeoutMs_ = 0;
    bool awaitingPong_ = false;

    std::deque<std::string> writeQueue_;
    bool writing_ = false;
    bool closeAfterWrites_ = false;
    std::vector<std::string> outbox_;
};

// The transport under the session: TLS over TCP when Secure, else plain TCP. `if constexpr` keeps
// the TLS calls out of the plain version, whose stream has no TLS layer to call them on.
template <bool Secure>
class Session final : public SessionBase {
    using Lower = std::conditional_t<Secure, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;

public:
    Session(net::io_context& ioc, SocketIOConnection::Shared& shared)
        : SessionBase(ioc, shared), tls_(makeContext(shared.settings, contextError_)), ws_(makeStream(ioc, tls_)) {}

private:
    // The trust settings must be in place before the stream's TLS object is
    // made from the context: it copies them.
    static ssl::context makeContext(const SocketIOConnection::Settings& settings, std::string& error) {
        // Session<false> gets a context too, which its stream does not use. Errors are kept as
        // text because this runs during construction, before anything can be reported; prepare()
        // passes them on.
        ssl::context context(ssl::context::tls_client);
        if constexpr (Secure) {
            error_code failed;
            SSL_CTX_set_min_proto_version(context.native_handle(), TLS1_2_VERSION);
            context.set_verify_mode(ssl::verify_peer, failed);
            if (!settings.caFile.empty()) {
                context.load_verify_file(settings.caFile, failed);
                if (failed) error = "cannot read the certificate authorities in " + settings.caFile;
            } else {
                context.set_default_verify_paths(failed);
                if (failed) error = "no certificate authorities to check the server with";
            }
        } else {
            (void)settings;
            (void)error;
        }
        return context;
    }

    static websocket::stream<Lower> makeStream(net::io_context& ioc, ssl::context& tls) {
        if constexpr (Secure) {
            return websocket::stream<Lower>(ioc, tls);
        } else {
            (void)tls;
            return websocket::stream<Lower>(ioc);
        }
    }

    bool prepare(std::string& reason) override {
        if constexpr (Secure) {
            if (!contextError_.empty()) {
                reason = contextError_;
                return false;
            }
            SSL* handle = ws_.next_layer().native_handle();
            SSL_set_verify(handle, SSL_VERIFY_PEER, nullptr);
            const std::string& host = settings_.address.host();
            const bool named = !settings_.address.isNumericHost();
            // Verifying the certificate chain alone would accept a valid certificate of another
            // host, so the name is checked too. The first call also tells the server which host is
            // wanted, so that it can choose the matching certificate.
            if (named && (SSL_set_tlsext_host_name(handle, host.c_str()) != 1 || SSL_set1_host(handle, host.c_str()) != 1)) {
                reason = "cannot set up the server name check";
                return false;
            }
            // The server name extension does not take literal addresses, so none is sent, and the
            // certificate has to match the IP address itself.
            if (!named && X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(handle), host.c_str()) != 1) {
                reason = "cannot set up the server address check";
                return false;
            }
        } else {
            (void)reason;
        }
        return true;
    }

    // Handlers hold this pointer, which keeps the session alive until its last pending operation
    // has completed or its handler is destroyed.
    std::shared_ptr<Session> self() { return std::static_pointer_cast<Session>(shared_from_this()); }

    void connectTransport(const std::vector<tcp::endpoint>& endpoints) override {
        // Tries the endpoints in turn until one connects, so a host with several addresses fails
        // only when none of them answers.
        beast::get_lowest_layer(ws_).async_connect(endpoints,
                                                   [self = self()](const error_code& error, const tcp::endpoint&) {
                                                       if (error) {
                                                           self->onConnectStepFailed("cannot connect", error);
                                                           return;
                                                       }
                                                       self->secure();
                                                   });
    }

    void secure() {
        // The session may have been cut while this completion was waiting to run, and a handshake
        // would then start on a closed socket.
        if (isClosing()) return;
        setHandshaking();
        if constexpr (Secure) {
            ws_.next_layer().async_handshake(ssl::stream_base::client, [self = self()](const error_code& error) {
                if (error) {
                    self->onConnectStepFailed("TLS handshake failed", error);
                    return;
                }
                self->upgrade();
            });
        } else {
            upgrade();
        }
    }

    void upgrade() {
        if (isClosing()) return;
        // The connect timer bounds the opening handshake; the stream's own
        // timeout bounds the closing one.
        beast::get_lowest_layer(ws_).expires_never();
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = settings_.closeTimeout;
        // Idle connections are watched at the Engine.IO level by livenessTimer_, so the WebSocket
        // layer neither times them out nor pings on its own.
        timeouts.idle_timeout = websocket::stream_base::none();
        timeouts.keep_alive_pings = false;
        ws_.set_option(timeouts);
        ws_.set_option(websocket::stream_base::decorator(
            [](websocket::request_type& request) { request.set(beast::http::field::user_agent, "engine-socketio"); }));
        // A message above 8388608 bytes makes the read fail, which ends the session as a lost
        // connection.
        ws_.read_message_max(kLargestFrame);
        ws_.async_handshake(settings_.address.hostHeader(), target(), [self = self()](const error_code& error) {
            if (error) {
                self->onConnectStepFailed("WebSocket handshake failed", error);
                return;
            }
            self->onHandshaken();
        });
    }

    void readFrame() override {
        ws_.async_read(buffer_, [self = self()](const error_code& error, size_t) {
            std::string frame;
            bool isText = false;
            if (!error) {
                // Copied out because the buffer is emptied below and used again; without the
                // emptying, the next message would be appended to this one.
                frame = beast::buffers_to_string(self->buffer_.data());
                isText = self->ws_.got_text();
            }
            self->buffer_.consume(self->buffer_.size());
            self->onRead(error, isText, std::move(frame));
        });
    }

    void writeFrame(const std::string& frame) override {
        ws_.text(true);
        ws_.async_write(net::buffer(frame), [self = self()](const error_code& error, size_t) { self->onWritten(error); });
    }

    void closeTransport() override {
        // The result is ignored, as onTransportClosed() cuts the connection whether the closing
        // handshake succeeded or not.
        ws_.async_close(websocket::close_code::normal, [self = self()](const error_code&) { self->onTransportClosed(); });
    }

    void cutTransport() override {
        // The error does not matter: the socket may not be connected yet. The close() after it
        // cancels what is still pending.
        error_code ignored;
        beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(ws_).close();
    }

    // The order of these members counts: makeContext() writes to contextError_ while tls_ is being
    // made, and ws_ is made from tls_.
    std::string contextError_;
    ssl::context tls_;
    websocket::stream<Lower> ws_;
    beast::flat_buffer buffer_;
};

// Body of the worker thread: builds the session, runs it until no work is left or the context is
// stopped, then takes the context down and signals the end. The local session pointer goes out of
// scope before the context does, since the session's sockets and timers must not outlive it.
void runWorker(const std::shared_ptr<SocketIOConnection::Shared>& shared) {
    net::io_context* ioc = nullptr;
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        // The plain pointer stays good without the lock, because only this thread takes the
        // context out of `shared`.
        ioc = shared->ioc.get();
    }
    {
        std::shared_ptr<SessionBase> session;
        if (shared->settings.address.isSecure())
            session = std::make_shared<Session<true>>(*ioc, *shared);
        else
            session = std::make_shared<Session<false>>(*ioc, *shared);
        shared->session = session.get();
        try {
            session->start();
            ioc->run();
        } catch (const std::exception& exception) {
            log("socket.io: %s: the worker stopped on an error: %s", shared->settings.address.logName().c_str(),
                exception.what());
            // exchange() tells whether the end was already reported or requested; only if it was
            // not does the exception become the final report.
            if (!shared->ended.exchange(true))
                shared->report({SocketIOReport::Kind::Error, std::string(), "internal error"});
        }
        shared->session = nullptr;
    }
    // Handlers that never ran still hold the session; they go with the
    // context, here, so that a slow name lookup never holds up the owner.
    std::unique_ptr<net::io_context> dying;
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        // Moved out under the lock but destroyed after it, so post() and cutIO() find null at once
        // and do not wait for the destruction.
        dying = std::move(shared->ioc);
    }
    dying.reset();
    shared->ended = true;
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        // Set under the mutex, so that a waiter cannot miss it between testing the predicate and
        // going to sleep.
        shared->workerDone = true;
    }
    shared->workerEnded.notify_all();
}

}  // namespace

SocketIOConnection::SocketIOConnection(Settings settings, Reporter reporter)
    : shared_(std::make_shared<Shared>(std::move(settings), std::move(reporter))) {
    try {
        // The thread has a shared_ptr of its own, so it can go on after this object is gone if
        // stop() has to detach it.
        shared_->worker = std::thread([shared = shared_] { runWorker(shared); });
    } catch (const std::system_error& exception) {
        log("socket.io: %s: cannot start the worker: %s", shared_->settings.address.logName().c_str(), exception.what());
        shared_->ended = true;
        // This report runs on the constructing thread, before the constructor returns. workerDone
        // is then set by hand, so that stop() does not wait for a worker that does not exist.
        shared_->report({SocketIOReport::Kind::Error, std::string(), "cannot start the worker"});
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->workerDone = true;
    }
}

SocketIOConnection::~SocketIOConnection() {
    if (!stopped_) stop();
}

void SocketIOConnection::sendPacket(std::string packet) {
    Shared* shared = shared_.get();
    // Captures a plain pointer, since a shared_ptr in a handler queued on the context that Shared
    // owns would form a cycle. The pointer is good whenever the handler runs, because the worker
    // holds Shared. A packet posted after the worker has gone is dropped without a log line.
    shared_->post([shared, packet = std::move(packet)]() mutable {
        if (shared->session) shared->session->queuePacket(std::move(packet));
    });
}

bool SocketIOConnection::stop() {
    if (stopped_) return true;
    stopped_ = true;
    // Silenced first, so that nothing the closing brings about is reported; a report already in
    // progress is waited for.
    shared_->silence();
    shared_->ended = true;
    Shared* shared = shared_.get();
    shared_->post([shared] {
        if (shared->session) shared->session->requestClose();
    });
    // With the default close timeout of 2000 ms this waits up to 3000 ms. If the worker is still
    // busy, its I/O is stopped and it gets 1000 ms more, so the owner is held for about 4000 ms at
    // most.
    bool joined = shared_->waitForWorker(shared_->settings.closeTimeout + kCutGrace);
    if (!joined) {
        shared_->cutIO();
        joined = shared_->waitForWorker(kCutGrace);
    }
    if (joined) {
        if (shared_->worker.joinable()) shared_->worker.join();
    } else {
        log("socket.io: %s: the worker did not stop in time and is left to end by itself",
            shared_->settings.address.logName().c_str());
        if (shared_->worker.joinable()) shared_->worker.detach();
    }
    return joined;
}

bool SocketIOConnection::hasEnded() const { return shared_->ended.load(); }

}  // namespace network
}  // namespace engine
