#pragma once

#include <string>
#include <string_view>

namespace zv {

// Masks secrets in JSON text before it is logged. The value of every member
// whose name contains "sid", "token", "password", "passwd", "authkey",
// "sessionid" or "secret" (at any depth, ignoring case, "_" and "-") becomes
// kMask, whatever its type; everything else is left byte for byte. A string
// value that itself holds JSON (a payload sent as text) is scrubbed the same
// way and written back as a JSON string.
//
// Text that is not valid JSON (a cut-off reply, a log line with JSON inside)
// comes back unchanged except that each "name": value pair with a secret name
// still has its value masked: a string up to its closing quote, an object or
// array up to its matching bracket, anything else up to the next ",", "}",
// "]" or line end; a value that never ends is masked to the end of the text.
class LogScrubber {
public:
    static constexpr const char* kMask = "\"***\"";

    static std::string scrub(std::string_view text);
    // Whether a member of this (unescaped) name holds a secret.
    static bool isSecretName(std::string_view name);
};

}  // namespace zv
