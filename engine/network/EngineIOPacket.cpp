/*
 * Splits and builds text frames made of a type digit and a payload, and reads the timing values
 * from the open packet's JSON. Each parser writes its results only on success, so a rejected
 * packet leaves the caller's values as they were.
 */
#include "engine/network/EngineIOPacket.h"

#include "engine/base/BoundedJson.h"

namespace engine {
namespace network {
namespace {

constexpr long kLongestPeriodMs = 3600L * 1000;

bool readPeriod(const rapidjson::Value& object, const char* name, long& value) {
    const auto member = object.FindMember(name);
    // IsInt64 rejects strings and fractional numbers, so "25000" in quotes fails.
    if (member == object.MemberEnd() || !member->value.IsInt64()) return false;
    const int64_t number = member->value.GetInt64();
    // The upper bound, 3,600,000 ms, also keeps the cast to long lossless where long has 32 bits.
    if (number <= 0 || number > kLongestPeriodMs) return false;
    value = static_cast<long>(number);
    return true;
}

}  // namespace

bool EngineIOPacket::parse(const std::string& frame, Type& type, std::string& payload) {
    if (frame.empty() || frame[0] < '0' || frame[0] > '6') return false;
    // The enumerators are the digit characters themselves, so the checked character casts
    // directly: "4hi" gives Message and "hi".
    type = static_cast<Type>(frame[0]);
    payload = frame.substr(1);
    return true;
}

std::string EngineIOPacket::encode(Type type, const std::string& payload) {
    std::string frame(1, static_cast<char>(type));
    frame += payload;
    return frame;
}

bool EngineIOPacket::parseOpen(const std::string& payload, Handshake& handshake, std::string& error) {
    rapidjson::Document document;
    std::string why;
    if (!BoundedJson::parse(document, payload, why)) {
        error = "the open packet is not JSON (" + why + ")";
        return false;
    }
    // FindMember needs an object, so this check must precede readPeriod.
    if (!document.IsObject()) {
        error = "the open packet is not a JSON object";
        return false;
    }
    Handshake read;
    if (!readPeriod(document, "pingInterval", read.pingIntervalMs) ||
        !readPeriod(document, "pingTimeout", read.pingTimeoutMs)) {
        error = "the open packet lacks a usable pingInterval or pingTimeout";
        return false;
    }
    handshake = read;
    return true;
}

}  // namespace network
}  // namespace engine
