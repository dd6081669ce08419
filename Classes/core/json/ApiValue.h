#pragma once

#include "core/json/ApiDocument.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace zv {

// The rules that ApiObject and ApiObjectItem share, on plain RapidJSON values.
// Static members only.
class ApiValue {
public:
    // Parsed text nested deeper than this is refused, so that reading,
    // copying and writing it can never exhaust the stack.
    static constexpr int kMaxParseDepth = 512;

    static std::string getString(const rapidjson::Value& value);
    static int getInt(const rapidjson::Value& value);
    static unsigned long long getULLInt(const rapidjson::Value& value);
    static double getDouble(const rapidjson::Value& value);
    static bool getBool(const rapidjson::Value& value);
    static int size(const rapidjson::Value& value);
    static bool hasMember(const rapidjson::Value& value, const std::string& key);
    static void fill(const rapidjson::Value& value, std::vector<std::string>& out);
    static std::unordered_map<std::string, std::string> getObjectsMap(const rapidjson::Value& value);

    // The member `key` (up to its first NUL); a value that is not an object
    // becomes {} first, a missing member is appended as null.
    static rapidjson::Value& member(rapidjson::Value& value, const std::string& key, ApiAllocator& allocator);
    // Element `index` of an array, or null when there is none (logged).
    static rapidjson::Value* element(rapidjson::Value& value, int index);

    // Replaces `target` by a deep copy of `source` made with `allocator`;
    // every string and name is copied. `source` may lie inside `target`.
    static void assign(rapidjson::Value& target, const rapidjson::Value& source, ApiAllocator& allocator);
    static void setString(rapidjson::Value& target, const char* text, size_t length, ApiAllocator& allocator);
    // Appends a deep copy of `source`, making `target` an array first if needed.
    static void pushBack(rapidjson::Value& target, const rapidjson::Value& source, ApiAllocator& allocator);
    // Makes `target` an array if needed, then removes element pos when it exists.
    static void erase(rapidjson::Value& target, int pos);
    // Makes `target` an array if needed, then removes [first, last) clamped to it.
    static void erase(rapidjson::Value& target, int first, int last);
    // `target` becomes an array of `count` empty objects.
    static void resize(rapidjson::Value& target, int count, ApiAllocator& allocator);
    // Parses `text` (up to its first NUL) with the default flags straight into
    // `allocator`'s pool and moves the result into `target`; on failure
    // `target` becomes null and the reason is logged (never the text).
    static bool parse(rapidjson::Value& target, const char* text, ApiAllocator& allocator);
};

}  // namespace zv
