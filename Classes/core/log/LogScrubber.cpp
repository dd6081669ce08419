/*
 * Replaces the values of secret-named members in JSON text with a mask, working on the text itself
 * so that the rest keeps its exact form. scrubText picks the route: text without a quote is
 * returned as it is, valid JSON goes to scrubStructured and anything else to scrubLoose. Both hand
 * string values to appendStringValue, which decodes a string that may hold JSON and sends it back
 * through scrubText one level deeper. No state is kept between calls; `depth` alone limits the
 * recursion.
 */
#include "core/log/LogScrubber.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <cctype>
#include <cstdint>

namespace zv {
namespace {

// JSON held in strings is followed this many levels deep; deeper strings
// that mention a secret name are masked whole.
constexpr int kMaxDepth = 4;

// Searched for anywhere inside a normalised name, so entries must be lower case without "_" or
// "-". "sid" therefore also matches "inside", while "sessionid" does not contain it and needs its
// own entry.
constexpr std::string_view kSecretNames[] = {"sid",     "token",     "password", "passwd",
                                             "authkey", "sessionid", "secret"};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// May return text.size(), so callers check the index before reading there.
size_t skipSpace(std::string_view text, size_t i) {
    while (i < text.size() && isSpace(text[i])) ++i;
    return i;
}

// A quote at i is escaped when an odd number of backslashes precede it.
bool isEscaped(std::string_view text, size_t i) {
    // In \\" two backslashes precede the quote, so they escape each other and the quote is a real
    // one.
    size_t count = 0;
    while (i > count && text[i - 1 - count] == '\\') ++count;
    return count % 2 == 1;
}

// Index of the quote closing the string opened at `open`, or npos.
size_t stringEnd(std::string_view text, size_t open) {
    for (size_t i = open + 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
            // Steps over the escaped character, so \" does not end the string. A backslash at the
            // very end runs past the text and gives npos.
            ++i;
        } else if (text[i] == '"') {
            return i;
        }
    }
    return std::string_view::npos;
}

// End (one past) of the object or array opened at `open`; text.size() when
// it is never closed.
size_t containerEnd(std::string_view text, size_t open) {
    // `open` must be at a bracket, which keeps the depth at 1 or more until the match is found.
    // Strings are skipped whole: in {"a":"}"}x the quoted brace is not counted and the result is
    // 9. Both bracket kinds share one count.
    size_t depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            i = stringEnd(text, i);
            // Must be tested before the loop's ++i, which would wrap npos round to 0 and start
            // over.
            if (i == std::string_view::npos) return text.size();
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (--depth == 0) return i + 1;
        }
    }
    return text.size();
}

// End (one past) of the value starting at i, read as loosely as the text allows.
size_t valueEnd(std::string_view text, size_t i) {
    if (i >= text.size()) return i;
    if (text[i] == '"') {
        const size_t close = stringEnd(text, i);
        return close == std::string_view::npos ? text.size() : close + 1;
    }
    if (text[i] == '{' || text[i] == '[') return containerEnd(text, i);
    // A bare value such as a number or true runs to the next separator or line end; white space
    // before that is given back, so it stays in the output.
    size_t end = i;
    while (end < text.size() && text[end] != ',' && text[end] != '}' && text[end] != ']' &&
           text[end] != '\n' && text[end] != '\r')
        ++end;
    while (end > i && isSpace(text[end - 1])) --end;
    return end;
}

// 0x20AC takes the three-byte form and becomes E2 82 AC. unescape never passes a lone surrogate,
// which has no valid UTF-8 form.
void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// All four digits must lie within the text. After a false result `code` may hold a partial value
// and must not be used.
bool readHex4(std::string_view text, size_t i, uint32_t& code) {
    if (i + 4 > text.size()) return false;
    code = 0;
    for (size_t k = i; k < i + 4; ++k) {
        const char c = text[k];
        code <<= 4;
        if (c >= '0' && c <= '9') code |= static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f') code |= static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') code |= static_cast<uint32_t>(c - 'A' + 10);
        else return false;
    }
    return true;
}

// The contents of a JSON string (without its quotes) with escapes resolved;
// a malformed escape is kept as written.
std::string unescape(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        // A lone backslash at the end has nothing to escape and is copied.
        if (raw[i] != '\\' || i + 1 >= raw.size()) {
            out += raw[i];
            continue;
        }
        const char e = raw[++i];
        switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
            uint32_t code = 0;
            if (!readHex4(raw, i + 1, code)) {
                out += "\\u";
                break;
            }
            i += 4;
            if (code >= 0xD800 && code <= 0xDBFF) {
                uint32_t low = 0;
                if (i + 2 < raw.size() && raw[i + 1] == '\\' && raw[i + 2] == 'u' &&
                    readHex4(raw, i + 3, low) && low >= 0xDC00 && low <= 0xDFFF) {
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    i += 6;
                } else {
                    // Half a pair becomes the replacement character; what follows it is decoded on
                    // its own.
                    code = 0xFFFD;
                }
            } else if (code >= 0xDC00 && code <= 0xDFFF) {
                code = 0xFFFD;
            }
            appendUtf8(out, code);
            break;
        }
        default:
            out += '\\';
            out += e;
        }
    }
    return out;
}

// The reverse of unescape in meaning, not in spelling: \/ comes back as a plain slash. Bytes from
// 0x80 up pass unchanged, which is why the control test uses the unsigned byte; a signed char
// would be negative there.
std::string quote(std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    out.reserve(text.size() + 2);
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out += hex[byte >> 4];
                out += hex[byte & 0xF];
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// Lower case without "_" and "-", so that "Auth_Key" reads as "authkey".
std::string normalised(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '_' && c != '-') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Takes a single name or, at the depth limit, a whole decoded string, where a match anywhere
// counts. "Session-ID" is flattened to "sessionid" and matches.
bool mentionsSecret(std::string_view text) {
    const std::string flat = normalised(text);
    for (std::string_view needle : kSecretNames)
        if (flat.find(needle) != std::string::npos) return true;
    return false;
}

// The whole text must be one JSON value, so a log line with JSON inside it fails and takes the
// loose route. The length is passed along because a string_view need not end in NUL.
bool isValidJson(std::string_view text) {
    rapidjson::MemoryStream memory(text.data(), text.size());
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(memory);
    rapidjson::Reader reader;
    rapidjson::BaseReaderHandler<> ignore;
    // Iterative, so that deep nesting cannot exhaust the stack.
    return !reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(stream, ignore)
                .IsError();
}

// Declared early because appendStringValue and the scrub functions call each other.
std::string scrubText(std::string_view text, int depth);

// Appends the string value text[open..close] (both quotes), scrubbing JSON
// held inside it.
void appendStringValue(std::string& out, std::string_view text, size_t open, size_t close, int depth) {
    const std::string_view raw = text.substr(open, close - open + 1);
    const std::string_view inner = raw.substr(1, raw.size() - 2);
    if (inner.find('"') == std::string_view::npos) {  // no escaped quote: no JSON inside
        out += raw;
        return;
    }
    const std::string decoded = unescape(inner);
    if (depth >= kMaxDepth) {
        // No further decoding at this depth: the string is either masked whole or kept whole.
        out += mentionsSecret(decoded) ? std::string_view(LogScrubber::kMask) : raw;
        return;
    }
    const std::string cleaned = scrubText(decoded, depth + 1);
    // Comparing first keeps the original spelling of an untouched string, which quote might escape
    // differently. A changed one is encoded again: "{\"sid\":1}" becomes "{\"sid\":\"***\"}".
    if (cleaned == decoded) {
        out += raw;
    } else {
        out += quote(cleaned);
    }
}

// Valid JSON: every quote pairs, so each string is known to be a name or a value.
std::string scrubStructured(std::string_view text, int depth) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '"') {
            out += text[i++];
            continue;
        }
        const size_t close = stringEnd(text, i);
        if (close == std::string_view::npos) {  // not reached for valid JSON
            out += text.substr(i);
            break;
        }
        const size_t after = skipSpace(text, close + 1);
        // In valid JSON only a member name is followed by a colon.
        if (after < text.size() && text[after] == ':') {
            out += text.substr(i, close + 1 - i);
            const size_t valueStart = skipSpace(text, after + 1);
            out += text.substr(close + 1, valueStart - close - 1);
            if (LogScrubber::isSecretName(unescape(text.substr(i + 1, close - i - 1)))) {
                out += LogScrubber::kMask;
                // Skips the whole value, nested members included: {"sid":[1,2],"n":3} becomes
                // {"sid":"***","n":3}.
                i = valueEnd(text, valueStart);
            } else {
                // The value itself is left to the next turns, which is how names inside nested
                // objects and arrays are reached.
                i = valueStart;
            }
        } else {
            appendStringValue(out, text, i, close, depth);
            i = close + 1;
        }
    }
    return out;
}

// Any text: a name is whatever lies between an unescaped quote followed by
// ":" and the unescaped quote before it, so an unpaired quote elsewhere
// cannot hide a pair.
std::string scrubLoose(std::string_view text, int depth) {
    std::string out;
    out.reserve(text.size());
    size_t copied = 0;         // text before this index is in `out`
    size_t lastQuote = std::string_view::npos;  // the previous unescaped quote
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '"' || isEscaped(text, i)) {
            ++i;
            continue;
        }
        const size_t after = skipSpace(text, i + 1);
        if (lastQuote == std::string_view::npos || lastQuote < copied || after >= text.size() ||
            text[after] != ':') {
            // No colon follows, so this quote may be the one that opens a name; it replaces any
            // earlier candidate.
            lastQuote = i++;
            continue;
        }
        const std::string name = unescape(text.substr(lastQuote + 1, i - lastQuote - 1));
        const size_t valueStart = skipSpace(text, after + 1);
        // Writes everything up to the value, including the name, the colon and the spaces. Each
        // branch below then moves `copied` and `i` together, so text is neither lost nor written
        // twice.
        out += text.substr(copied, valueStart - copied);
        if (LogScrubber::isSecretName(name)) {
            out += LogScrubber::kMask;
            copied = i = valueEnd(text, valueStart);
        } else if (valueStart < text.size() && text[valueStart] == '"' &&
                   stringEnd(text, valueStart) != std::string_view::npos) {
            const size_t close = stringEnd(text, valueStart);
            // A closed string is handled as a unit, so its contents are not scanned for names at
            // this level.
            appendStringValue(out, text, valueStart, close, depth);
            copied = i = close + 1;
        } else {
            // A container, a bare value or an unclosed string is scanned from its start, so pairs
            // inside it are still found.
            copied = i = valueStart;
        }
        // Forgets the quotes of the finished pair, so the next name cannot begin before it.
        lastQuote = std::string_view::npos;
    }
    out += text.substr(copied);
    return out;
}

std::string scrubText(std::string_view text, int depth) {
    // Without a quote there can be no quoted name, so parsing is skipped.
    if (text.find('"') == std::string_view::npos) return std::string(text);
    return isValidJson(text) ? scrubStructured(text, depth) : scrubLoose(text, depth);
}

}  // namespace

bool LogScrubber::isSecretName(std::string_view name) { return mentionsSecret(name); }

std::string LogScrubber::scrub(std::string_view text) { return scrubText(text, 0); }

}  // namespace zv
