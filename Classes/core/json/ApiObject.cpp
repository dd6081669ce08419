/*
 * Reads and edits one JSON value through a pair: a shared pointer that keeps the document alive
 * and a raw pointer to the value inside it. Most work goes to the ApiValue functions, with the
 * allocator of the handle's own document where something may have to be stored. Assigning another
 * ApiObject or an item moves the handle to a fresh document, while the other assignments write
 * where it points. In RapidJSON a growing array or object can move its elements, so take handles
 * on them again after adding to their parent.
 */
#include "core/json/ApiObject.h"

#include "core/json/ApiValue.h"
#include "core/Lib.h"

#include <utility>

namespace zv {

// The header declares document before value, so it is already built when value takes its address.
ApiObject::ApiObject() : document(makeApiDocument(rapidjson::kObjectType, "ApiObject::ApiObject")), value(document.get()) {}

// The value must lie in the given document, since later writes take memory from that document's
// pool.
ApiObject::ApiObject(rapidjson::Value& value, ApiDocumentPtr document) : document(std::move(document)), value(&value) {}

ApiObject::ApiObject(rapidjson::Value& value, const ApiObject& owner) : document(owner.document), value(&value) {}

ApiObject::ApiObject(const ApiObjectItem& item)
    : document(makeApiDocument(rapidjson::kNullType, "ApiObject::ApiObject(item)")), value(document.get()) {
    ApiValue::assign(*value, *item.value, document->GetAllocator());
}

ApiObject& ApiObject::operator=(const ApiObject& other) {
    // Copy before letting go of the old document: the source may live in it,
    // or be this very handle.
    ApiDocumentPtr fresh = makeApiDocument(rapidjson::kNullType, "ApiObject::operator=");
    ApiValue::assign(*fresh, *other.value, fresh->GetAllocator());
    // Taken before the move, which leaves fresh null.
    value = fresh.get();
    document = std::move(fresh);
    return *this;
}

ApiObject& ApiObject::operator=(const ApiObjectItem& item) {
    ApiDocumentPtr fresh = makeApiDocument(rapidjson::kNullType, "ApiObject::operator=(item)");
    ApiValue::assign(*fresh, *item.value, fresh->GetAllocator());
    value = fresh.get();
    document = std::move(fresh);
    return *this;
}

ApiObject& ApiObject::operator=(const rapidjson::Value& source) {
    ApiValue::assign(*value, source, document->GetAllocator());
    return *this;
}

ApiObject& ApiObject::operator=(const std::string& text) {
    ApiValue::setString(*value, text.data(), text.size(), document->GetAllocator());
    return *this;
}

ApiObject& ApiObject::operator=(const char* text) {
    // Checked first, as length() would read through the null pointer.
    if (text == nullptr) {
        value->SetNull();
    } else {
        ApiValue::setString(*value, text, std::char_traits<char>::length(text), document->GetAllocator());
    }
    return *this;
}

ApiObject& ApiObject::operator=(int number) {
    value->SetInt(number);
    return *this;
}

ApiObject& ApiObject::operator=(unsigned int number) {
    value->SetUint(number);
    return *this;
}

// long has 32 bits on some platforms and 64 on others; the 64-bit setter holds both.
ApiObject& ApiObject::operator=(long number) {
    value->SetInt64(number);
    return *this;
}

ApiObject& ApiObject::operator=(unsigned long number) {
    value->SetUint64(number);
    return *this;
}

ApiObject& ApiObject::operator=(long long number) {
    value->SetInt64(number);
    return *this;
}

ApiObject& ApiObject::operator=(unsigned long long number) {
    value->SetUint64(number);
    return *this;
}

ApiObject& ApiObject::operator=(double number) {
    value->SetDouble(number);
    return *this;
}

void ApiObject::clear() {
    document = makeApiDocument(rapidjson::kNullType, "ApiObject::clear");
    value = document.get();
}

const rapidjson::Value& ApiObject::getData() const { return *value; }

// Returning an item that shares the document lets calls chain: on {}, object["a"]["b"] = 1 adds a
// as null, turns it into {}, adds b as null and then writes 1, giving {"a":{"b":1}}.
ApiObjectItem ApiObject::operator[](const std::string& key) const {
    return ApiObjectItem(ApiValue::member(*value, key, document->GetAllocator()), document);
}

ApiObjectItem ApiObject::operator[](int index) const {
    if (rapidjson::Value* element = ApiValue::element(*value, index)) return ApiObjectItem(*element, document);
    // Each miss makes a whole new document; with two elements, index 5 gives an item whose writes
    // end up only there.
    ApiDocumentPtr detached = makeApiDocument(rapidjson::kNullType, "ApiObject::operator[]");
    return ApiObjectItem(*detached, detached);
}

bool ApiObject::isNull() const { return value->IsNull(); }
bool ApiObject::isArray() const { return value->IsArray(); }
bool ApiObject::isObject() const { return value->IsObject(); }
bool ApiObject::isKeySet(const std::string& key) const { return ApiValue::hasMember(*value, key); }
bool ApiObject::hasMemeber(const std::string& key) const { return ApiValue::hasMember(*value, key); }
int ApiObject::size() const { return ApiValue::size(*value); }

std::string ApiObject::getString() const { return ApiValue::getString(*value); }
int ApiObject::getInt() const { return ApiValue::getInt(*value); }
unsigned long long ApiObject::getULLInt() const { return ApiValue::getULLInt(*value); }
double ApiObject::getDouble() const { return ApiValue::getDouble(*value); }
bool ApiObject::getBool() const { return ApiValue::getBool(*value); }
void ApiObject::fill(std::vector<std::string>& out) const { ApiValue::fill(*value, out); }
std::string ApiObject::getJSONString() const { return JSONStringify(*value); }

// operator=(bool) is deleted; without that a bool would become an int and be stored as 1 or 0.
void ApiObject::setBool(bool flag) { value->SetBool(flag); }
void ApiObject::setArray() { value->SetArray(); }

void ApiObject::pushBack(const ApiObject& other) {
    ApiValue::pushBack(*value, *other.value, document->GetAllocator());
}

void ApiObject::pushBack(const std::string& text) {
    // The constructor with an allocator copies the text into the pool, so the element does not
    // depend on the caller's string.
    rapidjson::Value copy(text.data(), static_cast<rapidjson::SizeType>(text.size()), document->GetAllocator());
    // Whatever else was here is lost: pushing "a" onto the number 5 gives ["a"].
    if (!value->IsArray()) value->SetArray();
    value->PushBack(copy, document->GetAllocator());
}

void ApiObject::erase(int pos) { ApiValue::erase(*value, pos); }
void ApiObject::erase(int first, int last) { ApiValue::erase(*value, first, last); }
void ApiObject::resize(int count) { ApiValue::resize(*value, count, document->GetAllocator()); }

void ApiObject::parseJSON(const std::string& text) {
    ApiValue::parse(*value, text.c_str(), document->GetAllocator());
}

}  // namespace zv
