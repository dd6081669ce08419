/*
 * Connects a Socket.IO client object to its background connection and its delegate. Reports from
 * the connection are queued to the main thread, where deliver moves the state on and calls the
 * delegate; outgoing text is checked and encoded here before it reaches the connection.
 * finalReported_ marks the end: once set, later reports are dropped, so closing is announced once,
 * whether it came from a report or from disconnect. The delegate is not owned and is looked up
 * again before each call.
 */
#include "engine/network/SIOClient.h"

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/network/SocketIOConnection.h"
#include "engine/network/SocketIOPacket.h"

namespace engine {
namespace network {
namespace {

// Far above any push or subscription; guards the frame size limits on both sides.
constexpr size_t kLongestText = 4 * 1024 * 1024;

}  // namespace

// The link is a shared handle owned by the client. Callbacks keep only a weak pointer to it, so
// they can tell whether the client still exists without keeping it alive.
SIOClient::SIOClient(const std::string& uri, const std::string& logName, SocketIO::SIODelegate* delegate)
    : uri_(uri), logName_(logName), link_(std::make_shared<Link>(Link{this})) {
    setDelegate(delegate);
}

SIOClient::~SIOClient() { stopConnection(); }

void SIOClient::start(const SocketIOAddress& address, const SocketIO::Options& options) {
    // An unsupported version creates no connection; the failure still reaches the delegate through
    // the usual error path.
    if (options.engineIOVersion != 3 && options.engineIOVersion != 4) {
        failAtNextFrame("unsupported Engine.IO version " + std::to_string(options.engineIOVersion));
        return;
    }
    SocketIOConnection::Settings settings;
    settings.address = address;
    settings.engineIOVersion = options.engineIOVersion;
    settings.caFile = options.caFile;
    settings.connectTimeout = options.connectTimeout;
    settings.closeTimeout = options.closeTimeout;
    // Reports cross to the main thread; one whose client has gone by then is dropped.
    std::weak_ptr<Link> link = link_;
    connection_ = std::make_unique<SocketIOConnection>(settings, [link](SocketIOReport report) {
        Director::getInstance()->runOnMainThread([link, report = std::move(report)] {
            if (auto alive = link.lock()) alive->client->deliver(report);
        });
    });
}

void SIOClient::failAtNextFrame(const std::string& reason) {
    log("socket.io: %s: %s", logName_.c_str(), reason.c_str());
    // The state fails at once, but the delegate hears of it from the queued call. The captured
    // reference keeps the client alive until then.
    state_ = State::Failed;
    RefPtr<SIOClient> self(this);
    Director::getInstance()->runOnMainThread([self, reason] {
        self->deliver({SocketIOReport::Kind::Error, std::string(), reason});
    });
}

void SIOClient::deliver(const SocketIOReport& report) {
    if (finalReported_) return;
    RefPtr<SIOClient> self(this);  // a delegate may drop the last handle
    switch (report.kind) {
    case SocketIOReport::Kind::Connected:
        // A repeated report, or one arriving after a failure, is ignored.
        if (state_ != State::Connecting) return;
        state_ = State::Connected;
        if (auto* delegate = liveDelegate()) delegate->onConnect(this);
        // onConnect may have called disconnect, after which no connect event should follow. The
        // delegate is fetched again because the callback may have replaced or destroyed it.
        if (finalReported_) return;
        if (auto* delegate = liveDelegate()) delegate->fireEventToScript(this, "connect", std::string());
        return;
    case SocketIOReport::Kind::Event:
        if (state_ != State::Connected) return;
        // A "message" event reaches the delegate twice, first through onMessage and then as a
        // script event like the others.
        if (report.name == "message") {
            if (auto* delegate = liveDelegate()) delegate->onMessage(this, report.data);
            if (finalReported_) return;
        }
        if (auto* delegate = liveDelegate()) delegate->fireEventToScript(this, report.name, report.data);
        return;
    case SocketIOReport::Kind::Closed:
    case SocketIOReport::Kind::Error:
        // The final state is set before the delegate is called, so a delegate that looks at the
        // client, or calls it back, finds it already ended.
        finalReported_ = true;
        state_ = report.kind == SocketIOReport::Kind::Closed ? State::Closed : State::Failed;
        // Valid to the end of this frame, whoever held it.
        retain();
        autorelease();
        SocketIO::getInstance()->forget(this);
        if (auto* delegate = liveDelegate()) {
            if (report.kind == SocketIOReport::Kind::Closed)
                delegate->onClose(this);
            else
                delegate->onError(this, report.data);
        }
        return;
    }
}

bool SIOClient::send(const std::string& text) {
    // The limit applies to the raw text before encoding; exactly 4,194,304 bytes still passes.
    if (text.size() > kLongestText) {
        log("socket.io: %s: send: a text of %zu bytes is too long; not sent", logName_.c_str(), text.size());
        return false;
    }
    std::string packet;
    if (!SocketIOPacket::encodeMessage(text, packet)) {
        log("socket.io: %s: send: the text is not valid UTF-8; not sent", logName_.c_str());
        return false;
    }
    return sendPacket(packet);
}

bool SIOClient::emit(const std::string& eventName, const std::string& args) {
    // Reserved names are refused before any encoding is attempted.
    if (SocketIOPacket::isReservedEventName(eventName)) {
        log("socket.io: %s: emit: \"%s\" is reserved; not sent", logName_.c_str(), eventName.c_str());
        return false;
    }
    if (eventName.size() + args.size() > kLongestText) {
        log("socket.io: %s: emit: the event is too long; not sent", logName_.c_str());
        return false;
    }
    std::string packet;
    // Empty args are passed as null, meaning no argument, so they are not checked as JSON.
    if (!SocketIOPacket::encodeEvent(eventName, args.empty() ? nullptr : &args, packet)) {
        log("socket.io: %s: emit: the name is not valid UTF-8 or the argument not valid JSON; not sent",
            logName_.c_str());
        return false;
    }
    return sendPacket(packet);
}

bool SIOClient::sendPacket(const std::string& packet) {
    // A true result means the packet was handed to the connection, not that it was delivered.
    if (!isOpen() || !connection_) {
        log("socket.io: %s: the client is closed; not sent", logName_.c_str());
        return false;
    }
    connection_->sendPacket(packet);
    return true;
}

void SIOClient::disconnect() {
    if (!isOpen()) return;
    RefPtr<SIOClient> self(this);
    state_ = State::Closed;
    // Set before the connection stops, so a Closed or Error report still in the queue cannot
    // announce the end a second time.
    finalReported_ = true;
    retain();
    autorelease();
    SocketIO::getInstance()->forget(this);
    stopConnection();
    // onClose is deferred, so it does not run inside the caller's disconnect. The delegate is
    // looked up when the call runs; one destroyed meanwhile is skipped.
    Director::getInstance()->runOnMainThread([self] {
        if (auto* delegate = self->liveDelegate()) delegate->onClose(self.get());
    });
}

void SIOClient::setDelegate(SocketIO::SIODelegate* delegate) {
    delegate_ = delegate;
    // The weak pointer watches a token owned by the delegate, so its destruction can be noticed
    // without the delegate unregistering itself.
    delegateAlive_ = delegate ? std::weak_ptr<char>(delegate->alive_) : std::weak_ptr<char>();
}

SocketIO::SIODelegate* SIOClient::getDelegate() const { return liveDelegate(); }

SocketIO::SIODelegate* SIOClient::liveDelegate() const {
    return delegate_ && !delegateAlive_.expired() ? delegate_ : nullptr;
}

void SIOClient::stopConnection() {
    // Resetting the pointer makes repeated calls harmless, such as the destructor's after
    // disconnect.
    if (!connection_) return;
    connection_->stop();
    connection_.reset();
}

// A client that never got a connection, or has already stopped it, counts as ended.
bool SIOClient::hasEnded() const { return !connection_ || connection_->hasEnded(); }

}  // namespace network
}  // namespace engine
