#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
// Ordered by key so that a written property list is the same on every run.
using ValueMap = std::map<std::string, Value>;

// A small dynamic value: null, bool, 64-bit integer, double, string, list or
// string-keyed map. Property lists and sprite sheets are read into it.
// Conversions between the scalar kinds never throw: a string that is not a
// number converts to 0, a list or map converts to 0, false or "".
class Value {
public:
    enum class Type { NONE, BOOLEAN, INTEGER, DOUBLE, STRING, VECTOR, MAP };

    static const Value Null;

    Value() = default;
    Value(bool v) : type_(Type::BOOLEAN), bool_(v) {}
    Value(int v) : type_(Type::INTEGER), int_(v) {}
    Value(unsigned v) : type_(Type::INTEGER), int_(v) {}
    Value(long v) : type_(Type::INTEGER), int_(v) {}
    Value(long long v) : type_(Type::INTEGER), int_(v) {}
    Value(unsigned long v) : Value(static_cast<unsigned long long>(v)) {}
    // Values above the 64-bit signed range are clamped to its maximum.
    Value(unsigned long long v);
    Value(float v) : type_(Type::DOUBLE), double_(v) {}
    Value(double v) : type_(Type::DOUBLE), double_(v) {}
    Value(const char* v) : type_(Type::STRING), string_(v ? v : "") {}
    Value(std::string v) : type_(Type::STRING), string_(std::move(v)) {}
    Value(ValueVector v);
    Value(ValueMap v);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::NONE; }
    bool isNumber() const { return type_ == Type::INTEGER || type_ == Type::DOUBLE; }

    bool asBool() const;
    int asInt() const;
    int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;

    // The list or map held; a value of another kind yields an empty one
    // (the non-const forms turn the value into that kind first).
    const ValueVector& asValueVector() const;
    ValueVector& asValueVector();
    const ValueMap& asValueMap() const;
    ValueMap& asValueMap();

    // Equal kinds and contents; 1 and 1.0 are different values.
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    // A short readable form for logs and test messages.
    std::string description() const;

private:
    void reset();

    Type type_ = Type::NONE;
    bool bool_ = false;
    int64_t int_ = 0;
    double double_ = 0;
    std::string string_;
    std::unique_ptr<ValueVector> vector_;
    std::unique_ptr<ValueMap> map_;
};

}  // namespace engine
