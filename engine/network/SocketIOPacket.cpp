#include "engine/network/SocketIOPacket.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace engine {
namespace network {
namespace {

constexpr unsigned kParseFlags = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseFullPrecisionFlag;
using ValidatingWriter = rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>,
                                           rapidjson::CrtAllocator, rapidjson::kWriteValidateEncodingFlag>;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string write(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace

bool SocketIOPacket::parse(const std::string& text, SocketIOPacket& packet, std::string& error) {
    if (text.empty() || text[0] < '0' || text[0] > '6') {
        error = "unknown socket.io packet type";
        return false;
    }
    SocketIOPacket read;
    read.type = static_cast<Type>(text[0]);
    size_t at = 1;

    if (read.type == Type::BinaryEvent || read.type == Type::BinaryAck) {
        const size_t start = at;
        while (at < text.size() && isDigit(text[at])) ++at;
        if (at == start || at >= text.size() || text[at] != '-') {
            error = "bad attachment count";
            return false;
        }
        ++at;
    }

    if (at < text.size() && text[at] == '/') {
        const size_t comma = text.find(',', at);
        const size_t end = comma == std::string::npos ? text.size() : comma;
        read.nsp = text.substr(at, end - at);
        at = comma == std::string::npos ? end : comma + 1;
    }

    const size_t idStart = at;
    while (at < text.size() && isDigit(text[at])) ++at;
    if (at > idStart) {
        if (at - idStart > 15) {
            error = "acknowledgement id too long";
            return false;
        }
        read.ackId = std::stoll(text.substr(idStart, at - idStart));
    }
    read.data = text.substr(at);
    packet = std::move(read);
    return true;
}

bool SocketIOPacket::readEvent(const std::string& data, std::string& name, std::string& firstArgument,
                               std::string& error) {
    rapidjson::Document document;
    document.Parse<kParseFlags>(data.c_str(), data.size());
    if (document.HasParseError()) {
        error = "event data is not valid JSON";
        return false;
    }
    if (!document.IsArray() || document.Empty()) {
        error = "event data is not a non-empty array";
        return false;
    }
    if (!document[0].IsString()) {
        error = "event name is not a string";
        return false;
    }
    name.assign(document[0].GetString(), document[0].GetStringLength());
    firstArgument = document.Size() > 1 ? write(document[1]) : std::string();
    return true;
}

std::string SocketIOPacket::connectErrorText(const std::string& data) {
    rapidjson::Document document;
    document.Parse(data.c_str(), data.size());
    if (!document.HasParseError()) {
        if (document.IsString()) return std::string(document.GetString(), document.GetStringLength());
        if (document.IsObject()) {
            const auto message = document.FindMember("message");
            if (message != document.MemberEnd() && message->value.IsString())
                return std::string(message->value.GetString(), message->value.GetStringLength());
        }
    }
    return data;
}

bool SocketIOPacket::encodeEvent(const std::string& name, const std::string* argumentJson, std::string& packet) {
    rapidjson::StringBuffer buffer;
    ValidatingWriter writer(buffer);
    writer.StartArray();
    if (!writer.String(name.c_str(), static_cast<rapidjson::SizeType>(name.size()))) return false;
    if (argumentJson) {
        rapidjson::Document argument;
        argument.Parse<kParseFlags>(argumentJson->c_str(), argumentJson->size());
        if (argument.HasParseError() || !argument.Accept(writer)) return false;
    }
    writer.EndArray();
    packet = std::string(1, static_cast<char>(Type::Event));
    packet.append(buffer.GetString(), buffer.GetSize());
    return true;
}

bool SocketIOPacket::encodeMessage(const std::string& text, std::string& packet) {
    rapidjson::StringBuffer buffer;
    ValidatingWriter writer(buffer);
    writer.StartArray();
    writer.String("message");
    if (!writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()))) return false;
    writer.EndArray();
    packet = std::string(1, static_cast<char>(Type::Event));
    packet.append(buffer.GetString(), buffer.GetSize());
    return true;
}

std::string SocketIOPacket::encodeConnect() { return std::string(1, static_cast<char>(Type::Connect)); }

std::string SocketIOPacket::encodeDisconnect() { return std::string(1, static_cast<char>(Type::Disconnect)); }

bool SocketIOPacket::isReservedEventName(const std::string& name) {
    return name == "connect" || name == "connect_error" || name == "disconnect" || name == "disconnecting";
}

}  // namespace network
}  // namespace engine
