/*
 * Converts between XML property list text and a tree of Values, leaving the XML syntax itself to
 * pugixml. Plist::parse checks that the document holds one plist element with one value inside and
 * hands that value to readValue, which picks a reader by element name; the dict and array readers
 * call readValue again for their children. A fault at any depth is thrown as a Failure, which
 * parse turns into a false result and a message. Plist::serialize goes the other way: it builds a
 * document with its header and lets writeValue append the tree.
 */
#include "engine/storage/Plist.h"

#include "engine/base/Log.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstring>
#include <sstream>

namespace engine {
namespace {

// Deeper nesting than this is refused instead of recursing without bound.
constexpr int kMaxDepth = 256;

// Thrown by the readers below and caught only in Plist::parse, so code that calls a reader from
// anywhere else must catch it too.
struct Failure {
    std::string message;
};

std::string trimmed(const std::string& text) {
    const char* ws = " \t\r\n";
    const size_t first = text.find_first_not_of(ws);
    if (first == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(ws);
    return text.substr(first, last - first + 1);
}

// Names an element for a message, with its position in the parsed text, so one bad entry can be
// found in a long document.
std::string where(const pugi::xml_node& node) {
    return engine::format("<%s> at offset %td", node.name(), node.offset_debug());
}

// Text of an element that may hold only character data.
std::string textOf(const pugi::xml_node& node) {
    // Nearly always one run of text, or none.
    const pugi::xml_node first = node.first_child();
    if (!first) return std::string();
    if (!first.next_sibling() && (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata))
        return std::string(first.value());
    // A CDATA section is a node of its own, so the text can come in several runs. They are joined
    // in document order: "ab" followed by a CDATA section holding "c" gives "abc".
    std::string text;
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        } else if (child.type() == pugi::node_element) {
            throw Failure{"unexpected element <" + std::string(child.name()) + "> inside " + where(node)};
        }
    }
    return text;
}

bool isBlank(const char* text) {
    for (; *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n') return false;
    return true;
}

// Character data between the elements of a dict or an array.
bool isStrayText(const pugi::xml_node& child) {
    // Blanks used as indentation pass; only text with some other character in it counts as stray.
    return (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) && !isBlank(child.value());
}

void requireEmpty(const pugi::xml_node& node) {
    // Blanks between the tags are accepted. A child element never gets this far, because textOf
    // throws on it.
    if (!trimmed(textOf(node)).empty()) throw Failure{"unexpected content in " + where(node)};
}

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Collects 6 bits per digit and puts out a byte as soon as 8 are there. Blanks are skipped
// wherever they stand, since the data is usually wrapped over lines. The node serves only to say
// in a message where the fault is.
std::string decodeBase64(const std::string& text, const pugi::xml_node& node) {
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    size_t padding = 0;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int digit = base64Digit(c);
        // Once a "=" has been seen no further digit may follow, so two padded blocks written one
        // after the other are refused.
        if (digit < 0 || padding > 0) throw Failure{"bad base64 data in " + where(node)};
        // Example "TWE=": 19 and 22 give 12 bits, of which the upper 8 are 77 ("M") and 4 stay.
        // The digit 4 makes 10 bits, the upper 8 are 97 ("a"), and the last 2 are dropped. Old
        // bits stay in buffer above the useful ones, which is why the byte is masked with 0xFF.
        buffer = (buffer << 6) | static_cast<unsigned>(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    if (padding > 2) throw Failure{"bad base64 padding in " + where(node)};
    return out;
}

Value readValue(const pugi::xml_node& node, int depth);

// Walks the children as strict pairs of a key and then its value. When a key occurs twice the
// later value replaces the earlier one.
Value readDict(const pugi::xml_node& node, int depth) {
    ValueMap map;
    std::string key;
    // Kept apart from the key text because an empty key is a legal key and could not be told from
    // no key at all.
    bool haveKey = false;
    for (pugi::xml_node child : node.children()) {
        if (isStrayText(child)) throw Failure{"unexpected text in " + where(node)};
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), "key") == 0) {
            if (haveKey) throw Failure{"key \"" + key + "\" without a value in " + where(node)};
            key = textOf(child);
            haveKey = true;
            continue;
        }
        if (!haveKey) throw Failure{"value without a key: " + where(child)};
        // Keys mostly come sorted: the end is the place to look first.
        map.insert_or_assign(map.end(), std::move(key), readValue(child, depth + 1));
        key.clear();
        haveKey = false;
    }
    // A key that is the last child meets no further element in the loop, so it has to be caught
    // here.
    if (haveKey) throw Failure{"key \"" + key + "\" without a value in " + where(node)};
    return Value(std::move(map));
}

Value readArray(const pugi::xml_node& node, int depth) {
    ValueVector list;
    for (pugi::xml_node child : node.children()) {
        if (isStrayText(child)) throw Failure{"unexpected text in " + where(node)};
        if (child.type() == pugi::node_element) list.push_back(readValue(child, depth + 1));
    }
    return Value(std::move(list));
}

Value readInteger(const pugi::xml_node& node) {
    const std::string text = trimmed(textOf(node));
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars takes a leading minus but not a plus, so the plus is stepped over.
    if (begin != end && *begin == '+') ++begin;
    int64_t number = 0;
    auto result = std::from_chars(begin, end, number);
    // The whole text must be used up: "12" passes, while "12px", a lone "+", an empty element and
    // a number beyond 64 bits all fail.
    if (begin == end || result.ec != std::errc() || result.ptr != end)
        throw Failure{"bad integer \"" + text + "\" in " + where(node)};
    return Value(static_cast<long long>(number));
}

Value readReal(const pugi::xml_node& node) {
    const std::string text = trimmed(textOf(node));
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    double number = 0;
    // from_chars ignores the locale, so the decimal separator is a point on every system; strtod
    // would follow the user's settings.
    auto result = std::from_chars(begin, end, number);
    if (begin == end || result.ec != std::errc() || result.ptr != end)
        throw Failure{"bad real \"" + text + "\" in " + where(node)};
    return Value(number);
}

Value readValue(const pugi::xml_node& node, int depth) {
    // The top value has depth 0 and each dict or array adds one, so depth 256 is still read and
    // 257 is refused. The check comes before any recursion and so bounds the stack.
    if (depth > kMaxDepth) throw Failure{"nesting too deep at " + where(node)};
    const char* name = node.name();
    if (std::strcmp(name, "dict") == 0) return readDict(node, depth);
    if (std::strcmp(name, "array") == 0) return readArray(node, depth);
    // Not trimmed, unlike numbers and dates: leading and trailing blanks belong to the string.
    if (std::strcmp(name, "string") == 0) return Value(textOf(node));
    if (std::strcmp(name, "integer") == 0) return readInteger(node);
    if (std::strcmp(name, "real") == 0) return readReal(node);
    if (std::strcmp(name, "true") == 0) {
        requireEmpty(node);
        return Value(true);
    }
    if (std::strcmp(name, "false") == 0) {
        requireEmpty(node);
        return Value(false);
    }
    if (std::strcmp(name, "date") == 0) {
        // The text is only checked for being there, not for being a valid date.
        const std::string text = trimmed(textOf(node));
        if (text.empty()) throw Failure{"empty date in " + where(node)};
        return Value(text);
    }
    if (std::strcmp(name, "data") == 0) return Value(decodeBase64(textOf(node), node));
    throw Failure{"unknown element " + where(node)};
}

// Appends one value as a new last child of parent and recurses for maps and lists. In a dict the
// key must be appended right before its value, because readDict pairs them by position alone.
void writeValue(pugi::xml_node parent, const Value& value) {
    switch (value.getType()) {
    case Value::Type::MAP: {
        pugi::xml_node dict = parent.append_child("dict");
        for (const auto& [key, item] : value.asValueMap()) {
            dict.append_child("key").text().set(key.c_str());
            writeValue(dict, item);
        }
        break;
    }
    case Value::Type::VECTOR: {
        pugi::xml_node array = parent.append_child("array");
        for (const Value& item : value.asValueVector()) writeValue(array, item);
        break;
    }
    case Value::Type::BOOLEAN: parent.append_child(value.asBool() ? "true" : "false"); break;
    case Value::Type::INTEGER: parent.append_child("integer").text().set(value.asString().c_str()); break;
    case Value::Type::DOUBLE: parent.append_child("real").text().set(value.asString().c_str()); break;
    // A date was read as a string, so it is written back as a string element, not as a date.
    case Value::Type::STRING:
    case Value::Type::NONE: {
        pugi::xml_node string = parent.append_child("string");
        const std::string text = value.asString();
        // Without a text child the element is saved empty, and textOf reads that back as an empty
        // string.
        if (!text.empty()) string.append_child(pugi::node_pcdata).set_value(text.c_str());
        break;
    }
    }
}

}  // namespace

bool Plist::parse(const char* data, size_t length, Value& root, std::string* error) {
    // Cleared first, so that every early return below leaves root null whatever the caller passed
    // in.
    root = Value();
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    if (!data || length == 0) return fail("empty property list");
    pugi::xml_document doc;
    // The extra flag keeps blank text that is the only child of its element; without it a string
    // of two spaces would be read as empty. It also keeps the blanks in an otherwise empty dict,
    // which isStrayText lets through.
    const pugi::xml_parse_result result = doc.load_buffer(data, length, pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_auto);
    if (!result) return fail(engine::format("%s at offset %td", result.description(), result.offset));

    pugi::xml_node plist;
    for (pugi::xml_node child : doc.children()) {
        if (child.type() != pugi::node_element) continue;
        // pugixml itself accepts several elements at the top level, so a second one is refused
        // here along with a root of another name.
        if (plist || std::strcmp(child.name(), "plist") != 0)
            return fail("the document root is not one <plist> element");
        plist = child;
    }
    if (!plist) return fail("no <plist> element");

    pugi::xml_node top;
    for (pugi::xml_node child : plist.children()) {
        if (isStrayText(child)) return fail("unexpected text in <plist>");
        if (child.type() != pugi::node_element) continue;
        if (top) return fail("more than one value in <plist>");
        top = child;
    }
    if (!top) return fail("empty <plist>");
    try {
        // The assignment happens only after the whole tree has been read, so a fault deep inside
        // never leaves a partly filled root.
        root = readValue(top, 0);
    } catch (const Failure& failure) {
        root = Value();
        return fail(failure.message);
    }
    return true;
}

std::string Plist::serialize(const Value& root) {
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    doc.append_child(pugi::node_doctype)
        .set_value("plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    pugi::xml_node plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    writeValue(plist, root);
    std::ostringstream out;
    doc.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

}  // namespace engine
