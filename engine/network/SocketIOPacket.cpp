/*
 * Splits the text of socket.io packets into fields and builds such text, with no state kept
 * between calls. Incoming text goes through parse, which cuts off the header and leaves the JSON
 * unchecked in `data`; that text is what readEvent and connectErrorText take. readEvent runs the
 * JSON parser over an EventReader, which picks out the name and rewrites the first argument in a
 * single pass, without building a document tree. encodeEvent and encodeMessage write into a local
 * buffer and assign the output only at the end, so a false return leaves the caller's packet as it
 * was.
 */
#include "engine/network/SocketIOPacket.h"

#include "engine/base/BoundedJson.h"
#include "engine/base/Utf8.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace engine {
namespace network {
namespace {

// Numbers keep the digits they were written with (user ids beyond a
// double's precision pass through unchanged).
constexpr unsigned kParseFlags = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseNumbersAsStringsFlag;

// A writer that puts a number's text out as it came (RapidJSON 1.1.0's own
// RawNumber would quote it).
template <typename Base>
class NumberTextWriter : public Base {
public:
    using Base::Base;
    // Hides the base writer's method of the same name; RawValue still adds the comma or colon due
    // before the number.
    bool RawNumber(const typename Base::Ch* s, rapidjson::SizeType n, bool) {
        return Base::RawValue(s, n, rapidjson::kNumberType);
    }
};

using CompactWriter = NumberTextWriter<rapidjson::Writer<rapidjson::StringBuffer>>;
using ValidatingWriter =
    NumberTextWriter<rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>,
                                       rapidjson::CrtAllocator, rapidjson::kWriteValidateEncodingFlag>>;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads an event's array as it is parsed: the name (the first element, a
// string) and the first argument (the second element), written compactly.
class EventReader {
public:
    using Ch = char;

    bool Null() { return scalar([](CompactWriter& w) { return w.Null(); }); }
    bool Bool(bool b) { return scalar([b](CompactWriter& w) { return w.Bool(b); }); }
    // Only RawNumber is called: numbers are parsed as strings.
    bool Int(int) { return false; }
    bool Uint(unsigned) { return false; }
    bool Int64(int64_t) { return false; }
    bool Uint64(uint64_t) { return false; }
    bool Double(double) { return false; }
    bool RawNumber(const Ch* s, rapidjson::SizeType n, bool copy) {
        return scalar([=](CompactWriter& w) { return w.RawNumber(s, n, copy); });
    }
    // The name is taken before scalar() counts this element, so `elements_ == 0` means the root's
    // first value. The depth test keeps out strings nested in a first element such as [["a"]].
    bool String(const Ch* s, rapidjson::SizeType n, bool copy) {
        if (depth_ == 1 && elements_ == 0) {
            name.assign(s, n);
            nameIsString = true;
        }
        return scalar([=](CompactWriter& w) { return w.String(s, n, copy); });
    }
    bool Key(const Ch* s, rapidjson::SizeType n, bool copy) { return !inArgument() || writer_.Key(s, n, copy); }
    bool StartObject() {
        startValue();
        ++depth_;
        return !inArgument() || writer_.StartObject();
    }
    bool EndObject(rapidjson::SizeType n) {
        --depth_;
        return !inArgument() || writer_.EndObject(n);
    }
    bool StartArray() {
        if (depth_ == 0) rootIsArray = true;
        startValue();
        ++depth_;
        return !inArgument() || writer_.StartArray();
    }
    // The depth drops first: closing the argument's own bracket leaves depth_ at 1, so it is
    // written, while the root's bracket brings it to 0 and is left out.
    bool EndArray(rapidjson::SizeType n) {
        --depth_;
        return !inArgument() || writer_.EndArray(n);
    }

    std::string argument() const { return std::string(buffer_.GetString(), buffer_.GetSize()); }
    // Needed before nameIsString is trusted: a root object's first string value, as in {"a":"b"},
    // sets that flag too.
    bool hasName() const { return rootIsArray && elements_ > 0; }

    bool rootIsArray = false;
    bool nameIsString = false;
    std::string name;

private:
    // Counts the value first, then writes it only if that count put it inside the argument; a
    // skipped value returns true so that parsing goes on.
    template <typename Write>
    bool scalar(Write write) {
        startValue();
        return !inArgument() || write(writer_);
    }
    // Counts only values directly under the root, so it has to run before depth_ is raised for an
    // opening bracket. In ["a",{"b":[1]},2] the object makes elements_ 2, the inner array leaves
    // it there, and the last 2 makes it 3, which ends the argument.
    void startValue() {
        if (depth_ == 1) ++elements_;
    }
    // True inside the second element of the root array (or at its start or end).
    bool inArgument() const { return rootIsArray && elements_ == 2 && depth_ >= 1; }

    int depth_ = 0;
    int elements_ = 0;
    rapidjson::StringBuffer buffer_;
    CompactWriter writer_{buffer_};
};

}  // namespace

bool SocketIOPacket::parse(const std::string& text, SocketIOPacket& packet, std::string& error) {
    if (text.empty() || text[0] < '0' || text[0] > '6') {
        error = "unknown socket.io packet type";
        return false;
    }
    // Filled apart from `packet`, which stays untouched when a later check fails. For example
    // 51-/chat,7["a"] gives type 5, namespace /chat, id 7 and data ["a"].
    SocketIOPacket read;
    read.type = static_cast<Type>(text[0]);
    size_t at = 1;

    if (read.type == Type::BinaryEvent || read.type == Type::BinaryAck) {
        const size_t start = at;
        while (at < text.size() && isDigit(text[at])) ++at;
        // At least one digit and the dash are required; the count itself is not stored.
        if (at == start || at >= text.size() || text[at] != '-') {
            error = "bad attachment count";
            return false;
        }
        ++at;
    }

    if (at < text.size() && text[at] == '/') {
        const size_t comma = text.find(',', at);
        // Without a comma the namespace takes the rest of the text, so 0/chat has empty data.
        const size_t end = comma == std::string::npos ? text.size() : comma;
        read.nsp = text.substr(at, end - at);
        at = comma == std::string::npos ? end : comma + 1;
    }

    const size_t idStart = at;
    while (at < text.size() && isDigit(text[at])) ++at;
    if (at > idStart) {
        // Fifteen digits always fit a long long, so stoll below cannot throw for overflow.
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
    EventReader reader;
    std::string why;
    // A handler that returns false would stop the parse as an error, so the reader accepts
    // misshapen events and the checks below sort them out.
    if (!BoundedJson::parse<kParseFlags>(data.data(), data.size(), reader, why)) {
        error = "event data is not valid JSON (" + why + ")";
        return false;
    }
    if (!reader.hasName()) {
        error = "event data is not a non-empty array";
        return false;
    }
    if (!reader.nameIsString) {
        error = "event name is not a string";
        return false;
    }
    name = std::move(reader.name);
    firstArgument = reader.argument();
    return true;
}

std::string SocketIOPacket::connectErrorText(const std::string& data) {
    rapidjson::Document document;
    std::string why;
    // Text that does not parse is no failure here: it falls through to the raw data, as does an
    // object whose "message" is absent or not a string.
    if (BoundedJson::parse(document, data, why)) {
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
    if (!Utf8::isValid(name)) return false;
    rapidjson::StringBuffer buffer;
    ValidatingWriter writer(buffer);
    writer.StartArray();
    if (!writer.String(name.c_str(), static_cast<rapidjson::SizeType>(name.size()))) return false;
    if (argumentJson) {
        std::string error;
        // The parser feeds its events straight into the open array, so the argument is checked and
        // compacted in one go: name a with [ 1, 2 ] gives 2["a",[1,2]].
        if (!BoundedJson::parse<kParseFlags>(argumentJson->data(), argumentJson->size(), writer, error)) return false;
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
    // The text is quoted, never read as JSON, so 1 is sent as 2["message","1"].
    if (!Utf8::isValid(text) || !writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()))) return false;
    writer.EndArray();
    packet = std::string(1, static_cast<char>(Type::Event));
    packet.append(buffer.GetString(), buffer.GetSize());
    return true;
}

std::string SocketIOPacket::encodeConnect() { return std::string(1, static_cast<char>(Type::Connect)); }

std::string SocketIOPacket::encodeDisconnect() { return std::string(1, static_cast<char>(Type::Disconnect)); }

// The match is exact and case-sensitive: "Connect" is not reserved.
bool SocketIOPacket::isReservedEventName(const std::string& name) {
    return name == "connect" || name == "connect_error" || name == "disconnect" || name == "disconnecting";
}

}  // namespace network
}  // namespace engine
