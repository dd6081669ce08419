#pragma once

#include "core/json/ApiDocument.h"

#include <string>
#include <unordered_map>

namespace zv {

class ApiObject;

// The proxy of one member or element of an ApiObject's document. Copies share
// the document; assigning to an item writes into that document. Adding a
// member or element to the same container may move this item's value, so an
// item is used at once rather than kept.
class ApiObjectItem {
public:
    ApiObjectItem(rapidjson::Value& value, ApiDocumentPtr document);
    ApiObjectItem(const ApiObjectItem& other) = default;

    // Member `key`: a value that is not an object becomes {} first, and a
    // missing member is added as null. Changes the document although const.
    ApiObjectItem operator[](const std::string& key) const;
    // Element `index` of an array. An index out of range, or a value that is
    // not an array, gives a null item of its own that writes nowhere.
    ApiObjectItem operator[](int index) const;

    bool isNull() const;
    bool isKeySet(const std::string& key) const;
    bool hasMemeber(const std::string& key) const;
    // Elements of an array, members of an object, 0 otherwise.
    int size() const;

    // A string up to its first NUL; an integer in decimal; a double in its
    // shortest form; true/false; an object or array as compact JSON; null "".
    std::string getString() const;
    // An integer (clamped to int); a string read like atoi; a double cut
    // toward zero; 0 otherwise.
    int getInt() const;
    // Any integer kind as its 64-bit pattern; a string read as a signed
    // 64-bit decimal; a double cut toward zero; 0 otherwise.
    unsigned long long getULLInt() const;
    // Any number; a string's leading number; 0 otherwise.
    double getDouble() const;
    // True only for JSON true.
    bool getBool() const;
    // Member name to member text (getString); of a repeated name the first counts.
    std::unordered_map<std::string, std::string> getObjectsMap() const;
    std::string getJSONString() const;
    const rapidjson::Value& getData() const;

    // Writes into the shared document; the item keeps standing for the same place.
    ApiObjectItem& operator=(const ApiObjectItem& other);  // deep copy of the other's value
    ApiObjectItem& operator=(const ApiObject& other);      // deep copy of the other's value
    ApiObjectItem& operator=(const std::string& text);
    ApiObjectItem& operator=(const char* text);  // null gives JSON null
    ApiObjectItem& operator=(int number);
    ApiObjectItem& operator=(unsigned int number);
    ApiObjectItem& operator=(long number);
    ApiObjectItem& operator=(unsigned long number);
    ApiObjectItem& operator=(long long number);
    ApiObjectItem& operator=(unsigned long long number);
    ApiObjectItem& operator=(double number);
    // Booleans are written with setBool, never as numbers by accident.
    ApiObjectItem& operator=(bool) = delete;
    void setBool(bool flag);
    void setArray();
    void pushBack(const ApiObject& other);
    void erase(int pos);
    void erase(int first, int last);

private:
    friend class ApiObject;

    ApiDocumentPtr document;
    rapidjson::Value* value;
};

}  // namespace zv
