#pragma once

#include "engine/base/Ref.h"
#include "engine/network/SocketIO.h"

#include <memory>
#include <string>

namespace engine {
namespace network {

class SocketIOAddress;
class SocketIOConnection;
struct SocketIOReport;

// One socket.io connection, made by SocketIO::connect. Main thread only.
class SIOClient : public Ref {
public:
    // The address in its normal form ("ws://host:port/path").
    const std::string& getUri() const { return uri_; }
    // Connecting or connected: not yet closed or failed.
    bool isOpen() const { return state_ == State::Connecting || state_ == State::Connected; }
    // The socket.io connection is up.
    bool isConnected() const { return state_ == State::Connected; }

    // Sends a "message" event whose argument is `text` as a JSON string.
    // What is sent before the connection is up waits for it. False when the
    // client is no longer open or the text is not valid UTF-8.
    bool send(const std::string& text);
    // Sends the event `eventName` with one argument, `args` being its JSON
    // text (no argument when empty). False when the client is no longer
    // open, the name is reserved ("connect", "disconnect", ...) or not valid
    // UTF-8, or `args` is not valid JSON.
    bool emit(const std::string& eventName, const std::string& args);
    // Leaves the server and closes the connection; the worker is joined
    // within the close timeout. onClose follows on the main thread, and
    // nothing else is reported after this call.
    void disconnect();

    // A null delegate silences the client.
    void setDelegate(SocketIO::SIODelegate* delegate);
    SocketIO::SIODelegate* getDelegate() const;

private:
    friend class SocketIO;
    enum class State { Connecting, Connected, Closed, Failed };

    // `logName` is the address as the log shows it (see SocketIOAddress::logName).
    SIOClient(const std::string& uri, const std::string& logName, SocketIO::SIODelegate* delegate);
    ~SIOClient() override;

    void start(const SocketIOAddress& address, const SocketIO::Options& options);
    void failAtNextFrame(const std::string& reason);
    void deliver(const SocketIOReport& report);
    bool sendPacket(const std::string& packet);
    // Ends the connection; no report from the worker reaches the delegate after it.
    void stopConnection();
    SocketIO::SIODelegate* liveDelegate() const;
    bool hasEnded() const;

    // What the worker's reports find on the main thread while the client lives.
    struct Link {
        SIOClient* client;
    };

    std::string uri_;
    std::string logName_;
    State state_ = State::Connecting;
    bool finalReported_ = false;
    SocketIO::SIODelegate* delegate_ = nullptr;
    std::weak_ptr<char> delegateAlive_;
    std::shared_ptr<Link> link_;
    std::unique_ptr<SocketIOConnection> connection_;
};

}  // namespace network
}  // namespace engine
