/*
 * Converts JSON values to plain C++ types and edits them in place, giving a fixed result for each
 * kind of value. The readers fall back to 0, false or an empty result when a value does not fit;
 * member, pushBack and erase first turn a target of the wrong kind into an object or array, which
 * discards what it held. Deep copies go through assign, which finishes the new value before it
 * touches the target. New nodes are placed in the allocator passed in, so that must be the one the
 * target's document uses.
 */
#include "core/json/ApiValue.h"

#include "core/Lib.h"
#include "engine/base/BoundedJson.h"
#include "engine/base/Log.h"

#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>

namespace zv {
namespace {

using rapidjson::SizeType;
using rapidjson::Value;

const char* kindName(const Value& value) {
    switch (value.GetType()) {
        case rapidjson::kNullType: return "null";
        case rapidjson::kFalseType:
        case rapidjson::kTrueType: return "boolean";
        case rapidjson::kObjectType: return "object";
        case rapidjson::kArrayType: return "array";
        case rapidjson::kStringType: return "string";
        case rapidjson::kNumberType: return "number";
    }
    return "value";
}

// Forwards SAX events to a document handler. Copying marks every string
// and name as copied, so that a deep copy never points into its source,
// and stops past the nesting a parse allows.
template <typename Handler>
class ForwardingHandler {
public:
    using Ch = char;
    explicit ForwardingHandler(Handler& handler) : handler_(handler) {}

    bool Null() { return handler_.Null(); }
    bool Bool(bool b) { return handler_.Bool(b); }
    bool Int(int i) { return handler_.Int(i); }
    bool Uint(unsigned u) { return handler_.Uint(u); }
    bool Int64(int64_t i) { return handler_.Int64(i); }
    bool Uint64(uint64_t u) { return handler_.Uint64(u); }
    bool Double(double d) { return handler_.Double(d); }
    bool RawNumber(const Ch* s, SizeType n, bool) { return handler_.RawNumber(s, n, true); }
    // A string the source holds only by reference arrives with the flag false; passing true makes
    // the document copy its bytes.
    bool String(const Ch* s, SizeType n, bool) { return handler_.String(s, n, true); }
    bool Key(const Ch* s, SizeType n, bool) { return handler_.Key(s, n, true); }
    // enter runs first, so a container past the limit is never opened in the document, and the
    // false result ends the walk.
    bool StartObject() { return enter() && handler_.StartObject(); }
    bool EndObject(SizeType n) {
        --depth_;
        return handler_.EndObject(n);
    }
    bool StartArray() { return enter() && handler_.StartArray(); }
    bool EndArray(SizeType n) {
        --depth_;
        return handler_.EndArray(n);
    }

    bool tooDeep() const { return tooDeep_; }

private:
    // Each End event lowers the depth, so it counts the containers open at this moment: 512 nested
    // arrays pass, the 513th sets the flag and every later start is refused too.
    bool enter() {
        if (++depth_ > ApiValue::kMaxParseDepth) tooDeep_ = true;
        return !tooDeep_;
    }

    Handler& handler_;
    int depth_ = 0;
    bool tooDeep_ = false;
};

int clampToInt(long long v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

std::string ApiValue::getString(const Value& value) {
    switch (value.GetType()) {
        case rapidjson::kStringType: return std::string(value.GetString());  // up to the first NUL
        case rapidjson::kNumberType:
            // The widths are tried from narrow to wide because each getter requires a number of
            // its own type. A number stored as a double passes none of the three tests.
            if (value.IsInt()) return zv::to_string(value.GetInt());
            if (value.IsInt64()) return zv::to_string(static_cast<long long>(value.GetInt64()));
            if (value.IsUint64()) return zv::to_string(static_cast<unsigned long long>(value.GetUint64()));
            return JSONStringify(value);  // shortest text that reads back as the same double
        case rapidjson::kTrueType: return "true";
        case rapidjson::kFalseType: return "false";
        case rapidjson::kObjectType:
        case rapidjson::kArrayType: return JSONStringify(value);
        case rapidjson::kNullType: break;
    }
    return std::string();
}

// 3000000000 is no int but fits 64 bits, so it clamps to 2147483647; -2.9 reaches the last cast
// and gives -2.
int ApiValue::getInt(const Value& value) {
    if (value.IsInt()) return value.GetInt();
    if (value.IsString()) return zv::stoi(value.GetString());
    if (!value.IsNumber()) return 0;
    if (value.IsInt64()) return clampToInt(value.GetInt64());
    if (value.IsUint64()) return std::numeric_limits<int>::max();  // above the signed 64-bit range
    const double d = value.GetDouble();
    // NaN fails both comparisons below and would reach the cast, which is undefined for a value
    // int cannot hold.
    if (std::isnan(d)) return 0;
    if (d >= 2147483647.0) return std::numeric_limits<int>::max();
    if (d <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(d);
}

// -1 gives 18446744073709551615, and so does -1.5, which is first cut to -1.
unsigned long long ApiValue::getULLInt(const Value& value) {
    if (value.IsUint64()) return value.GetUint64();
    if (value.IsInt64()) return static_cast<unsigned long long>(value.GetInt64());  // sign-extended pattern
    if (value.IsString()) return static_cast<unsigned long long>(zv::stoll(value.GetString()));
    if (!value.IsNumber()) return 0;
    const double d = value.GetDouble();
    if (std::isnan(d)) return 0;
    if (d >= 0) {
        // The limits here and below are 2^64 and -2^63, both exact as doubles. A cast of anything
        // beyond them is undefined, so such values are pinned first.
        if (d >= 18446744073709551616.0) return std::numeric_limits<unsigned long long>::max();
        return static_cast<unsigned long long>(d);
    }
    if (d < -9223372036854775808.0) return static_cast<unsigned long long>(std::numeric_limits<long long>::min());
    return static_cast<unsigned long long>(static_cast<long long>(d));
}

double ApiValue::getDouble(const Value& value) {
    if (value.IsNumber()) return value.GetDouble();
    if (value.IsString()) {
        // "12.5 gold" gives 12.5; text without a leading number gives 0.
        std::istringstream in(value.GetString());
        double d = 0;
        in >> d;
        return d;
    }
    return 0;
}

bool ApiValue::getBool(const Value& value) { return value.IsTrue(); }

int ApiValue::size(const Value& value) {
    if (value.IsArray()) return static_cast<int>(value.Size());
    if (value.IsObject()) return static_cast<int>(value.MemberCount());
    return 0;
}

// FindMember may only be called on an object, so the kind is tested first. The search uses `key`
// up to its first NUL, as member does.
bool ApiValue::hasMember(const Value& value, const std::string& key) {
    return value.IsObject() && value.FindMember(key.c_str()) != value.MemberEnd();
}

// A value that is not an array leaves `out` as it was; an array replaces the whole contents, and
// an empty one clears it.
void ApiValue::fill(const Value& value, std::vector<std::string>& out) {
    if (!value.IsArray()) return;
    out.resize(value.Size());
    for (SizeType i = 0; i < value.Size(); ++i) out[i] = getString(value[i]);
}

std::unordered_map<std::string, std::string> ApiValue::getObjectsMap(const Value& value) {
    std::unordered_map<std::string, std::string> map;
    if (!value.IsObject()) return map;
    map.reserve(value.MemberCount());
    for (auto m = value.MemberBegin(); m != value.MemberEnd(); ++m) {
        // emplace keeps the first member of a repeated name
        map.emplace(std::string(m->name.GetString(), m->name.GetStringLength()), getString(m->value));
    }
    return map;
}

// The reference holds only until another member is added to this object, since that may move the
// members. Of a repeated name the first is returned.
Value& ApiValue::member(Value& value, const std::string& key, ApiAllocator& allocator) {
    if (!value.IsObject()) value.SetObject();
    const char* name = key.c_str();
    auto found = value.FindMember(name);
    if (found != value.MemberEnd()) return found->value;
    value.AddMember(Value(name, allocator), Value(), allocator);
    // AddMember appends, so the new member is the last one.
    return (value.MemberEnd() - 1)->value;
}

Value* ApiValue::element(Value& value, int index) {
    // Size requires an array; 0 for other kinds lets the log line below serve them too.
    const int count = value.IsArray() ? static_cast<int>(value.Size()) : 0;
    if (value.IsArray() && index >= 0 && index < count) return &value[static_cast<SizeType>(index)];
    engine::log("ApiObject: no element %d in this %s (%d elements); reading null", index, kindName(value), count);
    return nullptr;
}

// Accept replays `source` as events, the handler passes them to `copy`, and Populate takes over
// the finished root. If the nesting limit is passed, the generator returns false, `copy` stays
// null and `target` becomes null.
void ApiValue::assign(Value& target, const Value& source, ApiAllocator& allocator) {
    if (source.IsObject() || source.IsArray()) {
        // Uses the given allocator instead of one of its own, so the nodes outlive `copy`.
        ApiDocument copy(&allocator, kApiParseStackBytes);
        auto generator = [&source](ApiDocument& document) {
            ForwardingHandler<ApiDocument> handler(document);
            return source.Accept(handler);
        };
        copy.Populate(generator);
        target = static_cast<Value&>(copy);  // moves; the nodes already live in target's pool
    } else if (source.IsString()) {
        setString(target, source.GetString(), source.GetStringLength(), allocator);
    } else {
        Value scalar(source, allocator);
        target = scalar;
    }
}

// The explicit length keeps embedded NULs in the stored string, although getString reads only up
// to the first.
void ApiValue::setString(Value& target, const char* text, size_t length, ApiAllocator& allocator) {
    Value copy(text, static_cast<SizeType>(length), allocator);  // copied before target changes
    target = copy;
}

// The copy is complete before `target` changes kind or grows, so `source` may be `target` itself:
// [1] pushed onto itself gives [1,[1]].
void ApiValue::pushBack(Value& target, const Value& source, ApiAllocator& allocator) {
    Value copy;
    assign(copy, source, allocator);
    if (!target.IsArray()) target.SetArray();
    target.PushBack(copy, allocator);
}

// A position out of range is ignored without a log line, unlike in the range form. Later elements
// move down by one index.
void ApiValue::erase(Value& target, int pos) {
    if (!target.IsArray()) target.SetArray();
    if (pos < 0 || pos >= static_cast<int>(target.Size())) return;
    target.Erase(target.Begin() + pos);
}

void ApiValue::erase(Value& target, int first, int last) {
    if (!target.IsArray()) target.SetArray();
    const int count = static_cast<int>(target.Size());
    // With 5 elements, [-2, 9) becomes [0, 5) and [4, 2) becomes [4, 4), which erases nothing;
    // both are logged.
    const int from = first < 0 ? 0 : (first > count ? count : first);
    const int to = last > count ? count : (last < from ? from : last);
    if (from != first || to != last) {
        engine::log("ApiObject: erase of [%d, %d) on %d elements; erasing [%d, %d)", first, last, count, from, to);
    }
    if (from < to) target.Erase(target.Begin() + from, target.Begin() + to);
}

// Earlier elements are dropped, not kept, even when the count grows. A count of zero or less
// leaves an empty array.
void ApiValue::resize(Value& target, int count, ApiAllocator& allocator) {
    target.SetArray();
    if (count <= 0) return;
    target.Reserve(static_cast<SizeType>(count), allocator);
    for (int i = 0; i < count; ++i) target.PushBack(Value(rapidjson::kObjectType), allocator);
}

bool ApiValue::parse(Value& target, const char* text, ApiAllocator& allocator) {
    ApiDocument parsed(&allocator, kApiParseStackBytes);
    std::string error;
    // strlen needs a real pointer, so null is read as empty text.
    const char* from = text ? text : "";
    if (!engine::BoundedJson::parse(parsed, from, std::strlen(from), error, kMaxParseDepth)) {
        engine::log("ApiObject: JSON text does not parse (%s); reading null", error.c_str());
        target.SetNull();
        return false;
    }
    target = static_cast<Value&>(parsed);
    return true;
}

}  // namespace zv
