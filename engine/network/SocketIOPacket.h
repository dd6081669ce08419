#pragma once

#include <string>

namespace engine {
namespace network {

// socket.io packets, carried in Engine.IO message packets: a type digit,
// then for binary kinds the attachment count and "-", then a namespace
// ("/name" up to a ","; the default "/" is left out), an acknowledgement
// id (digits) and the JSON data.
class SocketIOPacket {
public:
    enum class Type : char {
        Connect = '0',
        Disconnect = '1',
        Event = '2',
        Ack = '3',
        ConnectError = '4',
        BinaryEvent = '5',
        BinaryAck = '6',
    };

    Type type = Type::Event;
    std::string nsp = "/";
    long long ackId = -1;  // -1: none
    std::string data;      // the JSON text as received; may be empty

    // Parses what follows the Engine.IO message type.
    static bool parse(const std::string& text, SocketIOPacket& packet, std::string& error);

    // An event's data: a JSON array led by the name, nested at most
    // BoundedJson::kMaxDepth deep. `firstArgument` is the JSON text of the
    // first argument, written compactly with each number's digits as
    // received ("" when the event has none).
    static bool readEvent(const std::string& data, std::string& name, std::string& firstArgument,
                          std::string& error);
    // The text of a connect error: its "message", a plain string, or the data itself.
    static std::string connectErrorText(const std::string& data);

    // "2[name]" or "2[name,argument]" for the default namespace, where
    // `argumentJson` is the JSON text of the one argument (none when null).
    // False when the name is not valid UTF-8 or the argument is not valid
    // JSON; numbers keep their digits.
    static bool encodeEvent(const std::string& name, const std::string* argumentJson, std::string& packet);
    // The "message" event whose argument is `text` as a JSON string; false
    // when the text is not valid UTF-8.
    static bool encodeMessage(const std::string& text, std::string& packet);
    // "0": connect to the default namespace; "1": leave it.
    static std::string encodeConnect();
    static std::string encodeDisconnect();

    // Names socket.io keeps for itself; never sent nor taken from the server.
    static bool isReservedEventName(const std::string& name);
};

}  // namespace network
}  // namespace engine
