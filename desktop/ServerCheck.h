#pragma once

#include "desktop/HostOptions.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace zv {
class Api;
class Session;
namespace network::newclass {
class HttpClient;
}
}  // namespace zv

namespace desktop {

// What the host does with the game server when it is given one: opens the
// launch's activity span, stores the address as the game's server address
// setting and reads it back the way the game does, loads the seven service
// descriptions from it, opens the session as the game's start-up does
// (Session::init: a new one, or a check of the stored one with the spans of
// earlier runs) and reports the services loaded and the session id, masked.
// Replies come back through the engine's main-thread queue, so it runs frames
// on the wall clock while it waits, for a bounded time.
class ServerCheck {
public:
    static constexpr const char* kServerAddressKey = "zv.server.address";
    static constexpr std::chrono::seconds kTimeLimit{60};

    // The host's exit code: 0 when nothing was asked or the session was
    // opened, 1 when the server could not be reached or refused.
    static int runIfAsked(const host::HostOptions& options);
    // Ends the span that a check opened, as going to the background does;
    // nothing when no span is open.
    static void endActivitySpan();

    // Works through `api`; the host gives the game's own facade.
    ServerCheck(std::string serverAddress, std::string caFile, zv::Api& api);
    ~ServerCheck();
    ServerCheck(const ServerCheck&) = delete;
    ServerCheck& operator=(const ServerCheck&) = delete;

    // True when the session was opened within `limit`.
    bool run(std::chrono::milliseconds limit = kTimeLimit);

    const std::vector<std::string>& servicesLoaded() const { return services_; }
    bool hasSession() const { return !sessionId_.empty(); }
    // Whether a stored session was checked rather than a new one created.
    bool checkedStoredSession() const { return checked_; }
    // The session id as it may be shown: its length, never its characters.
    std::string maskedSessionId() const;
    // What went wrong, when run() returned false.
    const std::string& failure() const { return failure_; }

private:
    void openSession();

    zv::Api& api_;
    std::unique_ptr<zv::Session> session_;
    zv::network::newclass::HttpClient* http_ = nullptr;
    std::string serverAddress_;
    std::string caFile_;
    std::vector<std::string> services_;
    std::string sessionId_;
    std::string failure_;
    bool finished_ = false;
    bool checked_ = false;
};

}  // namespace desktop
