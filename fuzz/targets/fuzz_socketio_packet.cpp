// A socket.io packet from the server (event and connect-error data), and
// the same bytes sent as an event name, an event argument and a message.
#include "engine/base/Log.h"
#include "engine/network/SocketIOPacket.h"

#include <cstddef>
#include <cstdint>
#include <string>

using engine::network::SocketIOPacket;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Heap copies of exact size, so that a read past the end is seen.
    const std::string text(reinterpret_cast<const char*>(data), size);
    SocketIOPacket packet;
    std::string error;
    if (SocketIOPacket::parse(text, packet, error)) {
        std::string name;
        std::string argument;
        if (SocketIOPacket::readEvent(packet.data, name, argument, error)) {
            // What was read goes out again unchanged.
            std::string echoed;
            if (!argument.empty() && !SocketIOPacket::encodeEvent(name, &argument, echoed)) __builtin_trap();
        }
        (void)SocketIOPacket::connectErrorText(packet.data);
    }
    std::string out;
    (void)SocketIOPacket::encodeMessage(text, out);
    (void)SocketIOPacket::encodeEvent(text, nullptr, out);
    (void)SocketIOPacket::encodeEvent("feed", &text, out);
    return 0;
}
