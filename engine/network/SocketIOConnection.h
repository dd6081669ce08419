#pragma once

#include "engine/network/SocketIOAddress.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace engine {
namespace network {

// What a connection's worker reports, in order: Connected once the
// socket.io connection is up, Event for each server event, and last,
// exactly once, Closed or Error.
struct SocketIOReport {
    enum class Kind { Connected, Event, Closed, Error };
    Kind kind = Kind::Event;
    std::string name;  // Event: the event's name
    std::string data;  // Event: its first argument's JSON text; Closed/Error: why
};

// The WebSocket and Engine.IO side of one socket.io client, on a worker
// thread of its own that does all of its I/O.
class SocketIOConnection {
public:
    struct Settings {
        SocketIOAddress address;
        int engineIOVersion = 4;
        std::string caFile;
        std::chrono::milliseconds connectTimeout{10000};
        std::chrono::milliseconds closeTimeout{2000};
    };
    // Called on the worker thread.
    using Reporter = std::function<void(SocketIOReport report)>;

    // Starts the worker, which begins connecting at once.
    SocketIOConnection(Settings settings, Reporter reporter);
    // Stops the worker if stop() has not.
    ~SocketIOConnection();
    SocketIOConnection(const SocketIOConnection&) = delete;
    SocketIOConnection& operator=(const SocketIOConnection&) = delete;

    // Any thread: queues one socket.io packet (what goes after the
    // Engine.IO message type); packets wait until the connection is up.
    void sendPacket(std::string packet);
    // Leaves the server, closes the WebSocket and joins the worker: the
    // polite close gets the close timeout, then the I/O is cut. Nothing is
    // reported after this call returns. True when the worker was joined
    // (else it is left to end by itself).
    bool stop();
    // The final report was made, or stop() was called.
    bool hasEnded() const;

    class Shared;

private:
    std::shared_ptr<Shared> shared_;
    bool stopped_ = false;
};

}  // namespace network
}  // namespace engine
