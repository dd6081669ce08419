#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <variant>

namespace platform {

// The contents of a java.util.HashMap whose keys and values are strings.
using JavaStringMap = std::map<std::string, std::string>;

// One value crossing the boundary to the Java part: null, a boolean, an int,
// a string or a map of strings. Java strings always hold valid UTF-8; bytes
// that are not valid UTF-8 become U+FFFD when the string is made, as a Java
// string decoded from those bytes would hold.
class JavaValue {
public:
    enum class Type { Null, Bool, Int, String, StringMap };

    JavaValue() = default;

    static JavaValue null() { return JavaValue(); }
    static JavaValue boolean(bool value);
    static JavaValue integer(int value);
    static JavaValue string(std::string utf8);
    static JavaValue stringMap(JavaStringMap map = {});

    Type type() const { return static_cast<Type>(value_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInt() const { return type() == Type::Int; }
    bool isString() const { return type() == Type::String; }
    bool isStringMap() const { return type() == Type::StringMap; }

    // Typed reads; a value of another type answers false, 0, "" or an empty map.
    bool asBool() const;
    int asInt() const;
    const std::string& asString() const;
    const JavaStringMap& asStringMap() const;

    // HashMap.put for a string map; ignored on other types.
    void put(const std::string& key, const std::string& value);

    // Readable form for test failures and log lines ("null", "true", "12",
    // "\"text\"", "{a=b}").
    std::string describe() const;

    bool operator==(const JavaValue& other) const { return value_ == other.value_; }
    bool operator!=(const JavaValue& other) const { return !(*this == other); }

private:
    std::variant<std::monostate, bool, int, std::string, JavaStringMap> value_;
};

// Replaces every byte sequence that is not valid UTF-8 with U+FFFD.
// Returns the text unchanged (no copy made) when it is already valid.
std::string toValidUtf8(std::string text);

// A view on the argument values of one call, in the order of the signature.
class JavaArgs {
public:
    JavaArgs() = default;
    JavaArgs(const JavaValue* values, size_t count) : values_(values), count_(count) {}
    template <size_t N>
    JavaArgs(const JavaValue (&values)[N]) : values_(values), count_(N) {}

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const JavaValue& operator[](size_t i) const { return values_[i]; }
    const JavaValue* begin() const { return values_; }
    const JavaValue* end() const { return values_ + count_; }

private:
    const JavaValue* values_ = nullptr;
    size_t count_ = 0;
};

}  // namespace platform
