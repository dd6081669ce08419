#pragma once

#include <cstdint>
#include <string>

namespace engine {
namespace network {

// A socket.io server address as the client is given it:
// "ws://host:port/path?query", also "wss://", "http://" (as ws) and
// "https://" (as wss); without a scheme the address is ws. The handshake
// path "socket.io/?EIO=N&transport=websocket" is added after the path.
class SocketIOAddress {
public:
    // False, with the reason in `error`, when `text` is not a usable
    // address (unknown scheme, no host, bad port, user information, spaces or
    // control characters).
    static bool parse(const std::string& text, SocketIOAddress& address, std::string& error);

    bool isSecure() const { return secure_; }
    // Without the brackets of an IPv6 literal.
    const std::string& host() const { return host_; }
    uint16_t port() const { return port_; }
    // Begins and ends with "/".
    const std::string& path() const { return path_; }
    // Without the "?"; empty when none.
    const std::string& query() const { return query_; }
    // Whether the host is an IPv4 or IPv6 literal.
    bool isNumericHost() const;

    // One form per server ("ws://host:port/path[?query]", host in lower
    // case): the key under which open clients are found.
    std::string key() const;
    // key() for the log: a query may carry credentials, so it shows as "?...".
    std::string logName() const;
    // For the log, an address that did not parse: without user information
    // or query, control characters shown as "?".
    static std::string redact(const std::string& text);
    // The request target of the WebSocket handshake.
    std::string handshakeTarget(int engineIOVersion) const;
    // The Host header: host[:port], brackets around an IPv6 literal.
    std::string hostHeader() const;

private:
    bool secure_ = false;
    std::string host_;
    uint16_t port_ = 0;
    std::string path_ = "/";
    std::string query_;
};

}  // namespace network
}  // namespace engine
