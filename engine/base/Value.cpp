#include "engine/base/Value.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {
namespace {

const ValueVector emptyVector;
const ValueMap emptyMap;

bool parseInteger(const std::string& text, int64_t& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    auto result = std::from_chars(begin, end, out);
    return result.ec == std::errc() && result.ptr == end && begin != end;
}

bool parseReal(const std::string& text, double& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    auto result = std::from_chars(begin, end, out);
    return result.ec == std::errc() && result.ptr == end && begin != end;
}

int64_t doubleToInt64(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
    if (d <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

std::string realToString(double d) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
    return std::string(buffer, result.ptr);
}

}  // namespace

const Value Value::Null;

Value::Value(unsigned long long v)
    : type_(Type::INTEGER),
      int_(v > static_cast<unsigned long long>(std::numeric_limits<int64_t>::max())
               ? std::numeric_limits<int64_t>::max()
               : static_cast<int64_t>(v)) {}

Value::Value(ValueVector v) : type_(Type::VECTOR), vector_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : type_(Type::MAP), map_(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& other)
    : type_(other.type_), bool_(other.bool_), int_(other.int_), double_(other.double_), string_(other.string_) {
    if (other.vector_) vector_ = std::make_unique<ValueVector>(*other.vector_);
    if (other.map_) map_ = std::make_unique<ValueMap>(*other.map_);
}

Value::Value(Value&& other) noexcept
    : type_(other.type_), bool_(other.bool_), int_(other.int_), double_(other.double_),
      string_(std::move(other.string_)), vector_(std::move(other.vector_)), map_(std::move(other.map_)) {
    other.type_ = Type::NONE;
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        type_ = other.type_;
        bool_ = other.bool_;
        int_ = other.int_;
        double_ = other.double_;
        string_ = std::move(other.string_);
        vector_ = std::move(other.vector_);
        map_ = std::move(other.map_);
        other.type_ = Type::NONE;
    }
    return *this;
}

Value::~Value() = default;

void Value::reset() {
    type_ = Type::NONE;
    bool_ = false;
    int_ = 0;
    double_ = 0;
    string_.clear();
    vector_.reset();
    map_.reset();
}

bool Value::asBool() const {
    switch (type_) {
    case Type::BOOLEAN: return bool_;
    case Type::INTEGER: return int_ != 0;
    case Type::DOUBLE: return double_ != 0;
    case Type::STRING:
        if (string_ == "true" || string_ == "YES" || string_ == "yes") return true;
        if (string_ == "false" || string_ == "NO" || string_ == "no" || string_.empty()) return false;
        return asDouble() != 0;
    default: return false;
    }
}

int64_t Value::asInt64() const {
    switch (type_) {
    case Type::BOOLEAN: return bool_ ? 1 : 0;
    case Type::INTEGER: return int_;
    case Type::DOUBLE: return doubleToInt64(double_);
    case Type::STRING: {
        int64_t i = 0;
        if (parseInteger(string_, i)) return i;
        double d = 0;
        if (parseReal(string_, d)) return doubleToInt64(d);
        return 0;
    }
    default: return 0;
    }
}

int Value::asInt() const {
    const int64_t v = asInt64();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

double Value::asDouble() const {
    switch (type_) {
    case Type::BOOLEAN: return bool_ ? 1 : 0;
    case Type::INTEGER: return static_cast<double>(int_);
    case Type::DOUBLE: return double_;
    case Type::STRING: {
        double d = 0;
        return parseReal(string_, d) ? d : 0;
    }
    default: return 0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

std::string Value::asString() const {
    switch (type_) {
    case Type::BOOLEAN: return bool_ ? "true" : "false";
    case Type::INTEGER: return std::to_string(int_);
    case Type::DOUBLE: return realToString(double_);
    case Type::STRING: return string_;
    default: return std::string();
    }
}

const ValueVector& Value::asValueVector() const { return vector_ ? *vector_ : emptyVector; }

ValueVector& Value::asValueVector() {
    if (type_ != Type::VECTOR) {
        reset();
        type_ = Type::VECTOR;
        vector_ = std::make_unique<ValueVector>();
    }
    return *vector_;
}

const ValueMap& Value::asValueMap() const { return map_ ? *map_ : emptyMap; }

ValueMap& Value::asValueMap() {
    if (type_ != Type::MAP) {
        reset();
        type_ = Type::MAP;
        map_ = std::make_unique<ValueMap>();
    }
    return *map_;
}

bool Value::operator==(const Value& other) const {
    if (type_ != other.type_) return false;
    switch (type_) {
    case Type::NONE: return true;
    case Type::BOOLEAN: return bool_ == other.bool_;
    case Type::INTEGER: return int_ == other.int_;
    case Type::DOUBLE: return double_ == other.double_ || (std::isnan(double_) && std::isnan(other.double_));
    case Type::STRING: return string_ == other.string_;
    case Type::VECTOR: return *vector_ == *other.vector_;
    case Type::MAP: return *map_ == *other.map_;
    }
    return false;
}

std::string Value::description() const {
    switch (type_) {
    case Type::NONE: return "null";
    case Type::STRING: return "\"" + string_ + "\"";
    case Type::VECTOR: {
        std::string text = "[";
        for (size_t i = 0; i < vector_->size(); ++i) text += (i ? ", " : "") + (*vector_)[i].description();
        return text + "]";
    }
    case Type::MAP: {
        std::string text = "{";
        bool first = true;
        for (const auto& [key, value] : *map_) {
            text += (first ? "\"" : ", \"") + key + "\": " + value.description();
            first = false;
        }
        return text + "}";
    }
    default: return asString();
    }
}

}  // namespace engine
