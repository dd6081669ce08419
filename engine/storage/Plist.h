#pragma once

#include "engine/base/Value.h"

#include <string>

namespace engine {

// XML property lists: <dict>, <array>, <string>, <integer>, <real>, <true/>,
// <false/>, and on reading also <date> (kept as its text) and <data> (the
// decoded bytes as a string). Reading is strict: malformed XML, a key
// without a value, a number that does not parse or an unknown element fails
// as a whole with a log line, never as silently zeroed values.
class Plist {
public:
    // Parses a whole document. On failure returns false, leaves root null
    // and, when error is given, describes the fault there.
    static bool parse(const char* data, size_t length, Value& root, std::string* error = nullptr);
    static bool parse(const std::string& text, Value& root, std::string* error = nullptr) {
        return parse(text.data(), text.size(), root, error);
    }

    // The document for a map or a list (any other root is written as is).
    // Null values inside are written as empty strings.
    static std::string serialize(const Value& root);
};

}  // namespace engine
