#pragma once

#include <string>

namespace engine {
namespace network {

// Engine.IO packets of the WebSocket transport: one text frame each, a type
// digit followed by the payload.
class EngineIOPacket {
public:
    enum class Type : char {
        Open = '0',
        Close = '1',
        Ping = '2',
        Pong = '3',
        Message = '4',
        Upgrade = '5',
        Noop = '6',
    };

    // What the server's open packet tells the client.
    struct Handshake {
        long pingIntervalMs = 0;
        long pingTimeoutMs = 0;
    };

    // False for an empty frame or an unknown type.
    static bool parse(const std::string& frame, Type& type, std::string& payload);
    static std::string encode(Type type, const std::string& payload = std::string());
    // The open packet's JSON object: positive "pingInterval" and
    // "pingTimeout" in milliseconds (at most an hour each).
    static bool parseOpen(const std::string& payload, Handshake& handshake, std::string& error);
};

}  // namespace network
}  // namespace engine
