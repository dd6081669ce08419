#pragma once

#include "engine/base/Ref.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace engine {
namespace network {

class SIOClient;

// The socket.io client's entry point and registry of open clients.
//
// connect() gives a client for a server address; its connection runs on a
// worker thread of its own, and everything it reports reaches the delegate
// on the main thread through the engine's main-thread queue, in order:
// onConnect then the "connect" event when the socket.io connection is up,
// every server event (onMessage first for "message"), and at the end
// exactly one onClose or onError.
//
// Main thread only, like the clients.
class SocketIO {
public:
    // The receiver of a client's reports. A delegate that is destroyed, or
    // taken off its client, before a queued report runs is not called.
    class SIODelegate {
    public:
        SIODelegate();
        SIODelegate(const SIODelegate& other);
        SIODelegate& operator=(const SIODelegate& other);
        virtual ~SIODelegate();

        // The socket.io connection is up. The default only logs.
        virtual void onConnect(SIOClient* client);
        // A "message" event, before fireEventToScript reports it. The
        // default only logs.
        virtual void onMessage(SIOClient* client, const std::string& data);
        // The connection ended: closed by either side (disconnect()
        // included). Nothing follows.
        virtual void onClose(SIOClient* client) = 0;
        // The connection failed or broke (refused, lost, a failed handshake
        // or TLS check, a server that stopped answering pings). Nothing follows.
        virtual void onError(SIOClient* client, const std::string& data) = 0;
        // Every named event: "connect" (local, with empty data) when the
        // connection is up, and each server event with the JSON text of its
        // first argument ("" when it has none). A string argument arrives as
        // a JSON string literal.
        virtual void fireEventToScript(SIOClient* client, const std::string& eventName, const std::string& data);

    private:
        friend class SIOClient;
        std::shared_ptr<char> alive_;
    };

    // What a new connection is made with.
    struct Options {
        // 4: Engine.IO v4 / socket.io v5 (the client connects the default
        // namespace and answers the server's pings). 3: Engine.IO v3 /
        // socket.io v4 servers (the server connects the client unasked; the
        // client pings at the server's interval).
        int engineIOVersion = 4;
        // PEM file of the authorities trusted for wss, instead of the
        // system's store; empty for the system's.
        std::string caFile;
        // From the start until the socket.io connection is up.
        std::chrono::milliseconds connectTimeout{10000};
        // For the closing handshake of disconnect() and shutdown().
        std::chrono::milliseconds closeTimeout{2000};
    };

    static SocketIO* getInstance();

    // The client for `uri`: the open one if the address has one (it then
    // reports to `delegate` from now on), else a new one, connecting with
    // the default options. Never null: an address that cannot be used gives
    // a client whose onError reports why. The client belongs to the engine
    // and stays valid at least until the end of the frame in which its
    // onClose or onError ran; keep a RefPtr to hold it longer.
    static SIOClient* connect(const std::string& uri, SIODelegate& delegate);
    static SIOClient* connect(const std::string& uri, SIODelegate& delegate, const Options& options);

    void setDefaultOptions(const Options& options) { defaultOptions_ = options; }
    const Options& getDefaultOptions() const { return defaultOptions_; }

    // The open client of an address; null when there is none.
    SIOClient* getClient(const std::string& uri) const;
    size_t getOpenClientCount() const;

    // Ends every client without reporting to the delegates, each worker
    // joined within its close timeout; the default options come back.
    void shutdown();

private:
    friend class SIOClient;
    SocketIO() = default;
    ~SocketIO() = delete;

    SIOClient* open(const std::string& uri, SIODelegate& delegate, const Options& options);
    void forget(SIOClient* client);

    Options defaultOptions_;
    std::map<std::string, RefPtr<SIOClient>> clients_;
};

}  // namespace network
}  // namespace engine
