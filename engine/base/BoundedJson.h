#pragma once

#include "engine/base/RapidJsonAssert.h"

#include <rapidjson/document.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <cstddef>
#include <string>

namespace engine {

// The one parse of JSON text from outside (server replies, socket packets,
// files): RapidJSON's reader under a nesting limit, so that a text of many
// "[" cannot exhaust the stack of its recursive parser. False with `error`
// set for text that does not parse, is nested too deep or trips a RapidJSON
// assertion; a document is then left null. The full-precision flag is
// refused: Debian's RapidJSON mis-reads crafted numbers with it; callers
// that need a number's exact digits parse numbers as strings instead.
class BoundedJson {
public:
    static constexpr int kMaxDepth = 512;

    template <unsigned kFlags = rapidjson::kParseDefaultFlags, typename Handler>
    static bool parse(const char* text, size_t length, Handler& handler, std::string& error,
                      int maxDepth = kMaxDepth);

    template <unsigned kFlags = rapidjson::kParseDefaultFlags, typename Encoding, typename Allocator,
              typename StackAllocator>
    static bool parse(rapidjson::GenericDocument<Encoding, Allocator, StackAllocator>& document, const char* text,
                      size_t length, std::string& error, int maxDepth = kMaxDepth);

    static bool parse(rapidjson::Document& document, const std::string& text, std::string& error) {
        return parse(document, text.data(), text.size(), error);
    }

private:
    // Forwards every event and stops the parse once the nesting passes the limit.
    template <typename Handler>
    class DepthLimit {
    public:
        using Ch = char;
        DepthLimit(Handler& handler, int maxDepth) : handler_(handler), maxDepth_(maxDepth) {}

        bool Null() { return handler_.Null(); }
        bool Bool(bool b) { return handler_.Bool(b); }
        bool Int(int i) { return handler_.Int(i); }
        bool Uint(unsigned u) { return handler_.Uint(u); }
        bool Int64(int64_t i) { return handler_.Int64(i); }
        bool Uint64(uint64_t u) { return handler_.Uint64(u); }
        bool Double(double d) { return handler_.Double(d); }
        bool RawNumber(const Ch* s, rapidjson::SizeType n, bool copy) { return handler_.RawNumber(s, n, copy); }
        bool String(const Ch* s, rapidjson::SizeType n, bool copy) { return handler_.String(s, n, copy); }
        bool Key(const Ch* s, rapidjson::SizeType n, bool copy) { return handler_.Key(s, n, copy); }
        bool StartObject() { return enter() && handler_.StartObject(); }
        bool EndObject(rapidjson::SizeType n) {
            --depth_;
            return handler_.EndObject(n);
        }
        bool StartArray() { return enter() && handler_.StartArray(); }
        bool EndArray(rapidjson::SizeType n) {
            --depth_;
            return handler_.EndArray(n);
        }

        bool tooDeep() const { return tooDeep_; }

    private:
        bool enter() {
            if (++depth_ > maxDepth_) tooDeep_ = true;
            return !tooDeep_;
        }

        Handler& handler_;
        int maxDepth_;
        int depth_ = 0;
        bool tooDeep_ = false;
    };
};

template <unsigned kFlags, typename Handler>
bool BoundedJson::parse(const char* text, size_t length, Handler& handler, std::string& error, int maxDepth) {
    static_assert((kFlags & rapidjson::kParseFullPrecisionFlag) == 0, "full precision misreads crafted numbers");
    static_assert((kFlags & rapidjson::kParseInsituFlag) == 0, "the text is read, never written");
    static const char kEmpty[] = "";
    rapidjson::MemoryStream memory(text ? text : kEmpty, text ? length : 0);
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> in(memory);
    DepthLimit<Handler> limited(handler, maxDepth);
    rapidjson::Reader reader;
    try {
        const rapidjson::ParseResult result = reader.Parse<kFlags>(in, limited);
        if (!result.IsError()) return true;
        if (limited.tooDeep()) {
            error = "nested deeper than " + std::to_string(maxDepth) + " levels";
        } else {
            error = std::string(rapidjson::GetParseError_En(result.Code())) + " at offset " +
                    std::to_string(result.Offset());
        }
    } catch (const RapidJsonAssertion& assertion) {
        error = assertion.what();
    }
    return false;
}

template <unsigned kFlags, typename Encoding, typename Allocator, typename StackAllocator>
bool BoundedJson::parse(rapidjson::GenericDocument<Encoding, Allocator, StackAllocator>& document, const char* text,
                        size_t length, std::string& error, int maxDepth) {
    using Document = rapidjson::GenericDocument<Encoding, Allocator, StackAllocator>;
    bool ok = false;
    auto generator = [&](Document& target) {
        ok = parse<kFlags>(text, length, target, error, maxDepth);
        return ok;
    };
    try {
        document.Populate(generator);
    } catch (const RapidJsonAssertion& assertion) {
        error = assertion.what();
        ok = false;
    }
    if (!ok) document.SetNull();
    return ok;
}

}  // namespace engine
