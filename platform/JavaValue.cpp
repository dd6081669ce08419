/*
 * Holds one value passed to or from Java as a variant, and repairs text on the way in. The
 * factories and put run strings through toValidUtf8, so the text they store is valid UTF-8. The
 * readers do not convert between types: asking for a type the value does not hold gives false, 0,
 * or an empty string or map.
 */
#include "platform/JavaValue.h"

#include <cstdint>

namespace platform {
namespace {

// asString returns a reference, so its fallback has to be an object that outlives the call.
const std::string& emptyString() {
    static const std::string empty;
    return empty;
}

const JavaStringMap& emptyMap() {
    static const JavaStringMap empty;
    return empty;
}

// Length of the valid UTF-8 sequence starting at text[i], or 0 when invalid.
size_t validSequenceLength(const std::string& text, size_t i) {
    // Plain char may be signed; without the cast, bytes from 0x80 up could compare as negative.
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i);
    if (lead < 0x80) return 1;
    size_t length = 0;
    uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // A smaller second byte would be an overlong form of a character that fits in two bytes.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        // A larger second byte would go past U+10FFFF, the last code point.
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Has to come before the reads below: a sequence cut off by the end of the text counts as
    // invalid.
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return length;
}

}  // namespace

std::string toValidUtf8(std::string text) {
    size_t i = 0;
    while (i < text.size()) {
        const size_t length = validSequenceLength(text, i);
        if (length == 0) break;
        i += length;
    }
    // Valid text is handed back as it came, without building a second string.
    if (i == text.size()) return text;

    std::string repaired(text, 0, i);
    repaired.reserve(text.size() + 8);
    while (i < text.size()) {
        const size_t length = validSequenceLength(text, i);
        if (length == 0) {
            // Writes U+FFFD and moves on by one byte, so each bad byte gets its own mark: the
            // cut-off sequence E2 82 at the end of a text becomes two of them.
            repaired += "\xEF\xBF\xBD";
            ++i;
        } else {
            repaired.append(text, i, length);
            i += length;
        }
    }
    return repaired;
}

JavaValue JavaValue::boolean(bool value) {
    JavaValue v;
    v.value_ = value;
    return v;
}

JavaValue JavaValue::integer(int value) {
    JavaValue v;
    v.value_ = value;
    return v;
}

JavaValue JavaValue::string(std::string utf8) {
    JavaValue v;
    v.value_ = toValidUtf8(std::move(utf8));
    return v;
}

JavaValue JavaValue::stringMap(JavaStringMap map) {
    JavaValue v;
    JavaStringMap valid;
    // Keys that differ only in bad bytes can become equal, as FE and FF both turn into U+FFFD; the
    // value met later then wins.
    for (auto& [key, value] : map) valid[toValidUtf8(key)] = toValidUtf8(value);
    v.value_ = std::move(valid);
    return v;
}

bool JavaValue::asBool() const {
    const bool* value = std::get_if<bool>(&value_);
    return value ? *value : false;
}

int JavaValue::asInt() const {
    const int* value = std::get_if<int>(&value_);
    return value ? *value : 0;
}

const std::string& JavaValue::asString() const {
    const std::string* value = std::get_if<std::string>(&value_);
    return value ? *value : emptyString();
}

const JavaStringMap& JavaValue::asStringMap() const {
    const JavaStringMap* value = std::get_if<JavaStringMap>(&value_);
    return value ? *value : emptyMap();
}

void JavaValue::put(const std::string& key, const std::string& value) {
    // Does nothing when the value is not a string map.
    if (JavaStringMap* map = std::get_if<JavaStringMap>(&value_))
        (*map)[toValidUtf8(key)] = toValidUtf8(value);
}

std::string JavaValue::describe() const {
    switch (type()) {
    case Type::Null: return "null";
    case Type::Bool: return asBool() ? "true" : "false";
    case Type::Int: return std::to_string(asInt());
    case Type::String: return "\"" + asString() + "\"";
    case Type::StringMap: {
        std::string text = "{";
        for (const auto& [key, value] : asStringMap()) {
            // The text starts as "{" and each entry adds at least its "=", so a length above 1
            // means an entry is already there: {a=1, b=2}.
            if (text.size() > 1) text += ", ";
            text += key + "=" + value;
        }
        return text + "}";
    }
    }
    return "?";
}

}  // namespace platform
