// An Engine.IO frame from the server: its type, and an open packet's handshake.
#include "engine/base/Log.h"
#include "engine/network/EngineIOPacket.h"

#include <cstddef>
#include <cstdint>
#include <string>

using engine::network::EngineIOPacket;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string frame(reinterpret_cast<const char*>(data), size);
    EngineIOPacket::Type type;
    std::string payload;
    if (!EngineIOPacket::parse(frame, type, payload)) return 0;
    EngineIOPacket::Handshake handshake;
    std::string error;
    if (EngineIOPacket::parseOpen(payload, handshake, error) &&
        (handshake.pingIntervalMs <= 0 || handshake.pingTimeoutMs <= 0))
        __builtin_trap();  // a handshake taken must have usable periods
    return 0;
}
