#pragma once

#include "core/json/ApiDocument.h"
#include "core/json/ApiObjectItem.h"

#include <functional>
#include <string>
#include <vector>

namespace zv {

// A handle on one JSON value inside a shared document. Copying the handle
// shares the document; assigning an ApiObject or building one from an item
// copies the value deeply into a document of its own.
class ApiObject {
public:
    // A new document whose root is {}.
    ApiObject();
    // A view on `value` inside `document`, sharing it.
    ApiObject(rapidjson::Value& value, ApiDocumentPtr document);
    // A view on `value` inside `owner`'s document, sharing it.
    ApiObject(rapidjson::Value& value, const ApiObject& owner);
    // A new document holding a deep copy of the item's value.
    ApiObject(const ApiObjectItem& item);
    ApiObject(const ApiObject& other) = default;

    // A new document of its own with a deep copy of the other's value;
    // handles that shared the old document keep it.
    ApiObject& operator=(const ApiObject& other);
    ApiObject& operator=(const ApiObjectItem& item);
    // These write in place into the shared document.
    ApiObject& operator=(const rapidjson::Value& source);
    ApiObject& operator=(const std::string& text);
    ApiObject& operator=(const char* text);  // null gives JSON null
    ApiObject& operator=(int number);
    ApiObject& operator=(unsigned int number);
    ApiObject& operator=(long number);
    ApiObject& operator=(unsigned long number);
    ApiObject& operator=(long long number);
    ApiObject& operator=(unsigned long long number);
    ApiObject& operator=(double number);
    ApiObject& operator=(bool) = delete;

    // Moves this handle to a new document whose root is null.
    void clear();
    const rapidjson::Value& getData() const;

    // Member `key`: a value that is not an object becomes {} first, and a
    // missing member is added as null. Changes the document although const.
    ApiObjectItem operator[](const std::string& key) const;
    // Element `index` of an array. An index out of range, or a value that is
    // not an array, gives a null item of its own that writes nowhere.
    ApiObjectItem operator[](int index) const;

    bool isNull() const;
    bool isArray() const;
    bool isObject() const;
    bool isKeySet(const std::string& key) const;
    bool hasMemeber(const std::string& key) const;
    int size() const;

    // The same conversions as ApiObjectItem's readers.
    std::string getString() const;
    int getInt() const;
    unsigned long long getULLInt() const;
    double getDouble() const;
    bool getBool() const;
    // An array: `out` gets one text per element. Anything else: `out` unchanged.
    void fill(std::vector<std::string>& out) const;
    std::string getJSONString() const;

    void setBool(bool flag);
    void setArray();
    void pushBack(const ApiObject& other);
    void pushBack(const std::string& text);
    // Removes element pos when it exists; a value that is not an array becomes [] first.
    void erase(int pos);
    // Removes [first, last) clamped to the array; a value that is not an array becomes [] first.
    void erase(int first, int last);
    // An array of exactly `count` empty objects.
    void resize(int count);
    // Replaces the value in place by the parsed text (up to its first NUL);
    // text that does not parse gives null.
    void parseJSON(const std::string& text);

private:
    ApiDocumentPtr document;
    rapidjson::Value* value;
};

// The success callback of server calls.
using ApiCallback = std::function<void(const ApiObject&)>;

}  // namespace zv
