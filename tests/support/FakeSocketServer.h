#pragma once

#include "support/PythonServerProcess.h"
#include "support/TempDir.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

// The fake server's socket channel (tools/fake-server/socket_server.py) in a
// child process for one test: socket.io over WebSocket on 127.0.0.1 (an
// ephemeral port), Engine.IO v4 at "/socket.io/" and the v3 variant with
// fault injection at "/v3/socket.io/", and a plain-HTTP control port to push
// to clients, close them, silence their pings and read what they sent.
// Started by the constructor, stopped by the destructor (SIGTERM, a bounded
// wait, then SIGKILL); it also dies with the test process.
class FakeSocketServer {
public:
    struct Options {
        double pingInterval = 25;  // seconds
        double pingTimeout = 20;
        // wss with a self-signed certificate (certFile()).
        bool tls = false;
    };

    // A client as the server sees it.
    struct Client {
        std::string sid;
        std::string variant;  // "v4" or "v3"
        bool connected = false;
        int pings = 0;  // v3: pings the client sent
        int pongs = 0;  // v4: pongs the client sent
        bool silenced = false;
    };

    // One event a client sent.
    struct Received {
        std::string sid;
        std::string variant;
        std::string event;
        std::vector<std::string> args;  // the JSON text of each argument
        std::string text;               // the first argument, when it is a string
        bool textIsString = false;
    };

    FakeSocketServer();
    explicit FakeSocketServer(const Options& options);
    ~FakeSocketServer();
    FakeSocketServer(const FakeSocketServer&) = delete;
    FakeSocketServer& operator=(const FakeSocketServer&) = delete;

    bool isRunning() const { return process_.isRunning() && port_ > 0; }
    // Why starting failed, with the end of the server's log.
    const std::string& startError() const { return startError_; }

    int port() const { return port_; }
    // "127.0.0.1:<port>".
    const std::string& address() const { return address_; }
    // "ws://" (or "wss://") + address() + path: what the client connects to.
    std::string url(const std::string& path = std::string()) const;
    // The Engine.IO v3 endpoint, with faults such as "malformed,nopong".
    std::string v3Url(const std::string& faults = std::string()) const;
    // The self-signed certificate of a TLS server.
    const std::string& certFile() const { return certFile_; }
    std::string log() const;

    std::vector<Client> clients() const;
    size_t connectedCount() const;
    std::vector<Received> received() const;
    // Texts of the "message" events received, in order.
    std::vector<std::string> messages() const;

    // Each returns how many clients it reached (every connected one when
    // `sid` is empty), or -1 when the server could not be asked.
    int push(const std::string& text, const std::string& sid = std::string(),
             const std::string& event = std::string("message"));
    int closeClients(const std::string& sid = std::string());
    int silence(const std::string& sid = std::string());
    // A "message" pushed to every client that connects from now on, right
    // after its connect packet.
    bool greet(const std::string& text);
    // Forgets what was received, the greetings and the clients that left.
    bool reset();

    // Stops the server; true when it ended by itself after SIGTERM.
    bool stop();

private:
    bool start(const Options& options);
    bool control(const std::string& method, const std::string& path, const std::string& body,
                 std::string& reply) const;
    int countReply(const std::string& path, const std::string& body, const char* member);

    TempDir dir_;
    PythonServerProcess process_;
    int port_ = 0;
    int controlPort_ = 0;
    bool secure_ = false;
    std::string address_;
    std::string certFile_;
    std::string startError_;
};

}  // namespace testing_support
