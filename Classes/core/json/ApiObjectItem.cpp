/*
 * Gives access to one value in a document and keeps that document alive through a shared pointer.
 * Unlike with ApiObject, every assignment here writes through to that value and never redirects
 * the item, so a member can be set by assigning to the result of operator[]. Strings and copied
 * values are stored with the allocator of the item's own document, whichever document the source
 * came from.
 */
#include "core/json/ApiObjectItem.h"

#include "core/json/ApiObject.h"
#include "core/json/ApiValue.h"
#include "core/Lib.h"

#include <utility>

namespace zv {

ApiObjectItem::ApiObjectItem(rapidjson::Value& value, ApiDocumentPtr document)
    : document(std::move(document)), value(&value) {}

ApiObjectItem ApiObjectItem::operator[](const std::string& key) const {
    // The new item holds the document itself, so in a chain such as item["a"]["b"] the temporary
    // in the middle may go.
    return ApiObjectItem(ApiValue::member(*value, key, document->GetAllocator()), document);
}

ApiObjectItem ApiObjectItem::operator[](int index) const {
    if (rapidjson::Value* element = ApiValue::element(*value, index)) return ApiObjectItem(*element, document);
    // Steps after a miss stay in the detached document: item[9]["k"] = 1 on a shorter array leaves
    // that array as it was.
    ApiDocumentPtr detached = makeApiDocument(rapidjson::kNullType, "ApiObjectItem::operator[]");
    return ApiObjectItem(*detached, detached);
}

bool ApiObjectItem::isNull() const { return value->IsNull(); }
bool ApiObjectItem::isKeySet(const std::string& key) const { return ApiValue::hasMember(*value, key); }
bool ApiObjectItem::hasMemeber(const std::string& key) const { return ApiValue::hasMember(*value, key); }
int ApiObjectItem::size() const { return ApiValue::size(*value); }

std::string ApiObjectItem::getString() const { return ApiValue::getString(*value); }
int ApiObjectItem::getInt() const { return ApiValue::getInt(*value); }
unsigned long long ApiObjectItem::getULLInt() const { return ApiValue::getULLInt(*value); }
double ApiObjectItem::getDouble() const { return ApiValue::getDouble(*value); }
bool ApiObjectItem::getBool() const { return ApiValue::getBool(*value); }

std::unordered_map<std::string, std::string> ApiObjectItem::getObjectsMap() const {
    return ApiValue::getObjectsMap(*value);
}

std::string ApiObjectItem::getJSONString() const { return JSONStringify(*value); }
// The reference does not keep the document alive; use it only while some handle does.
const rapidjson::Value& ApiObjectItem::getData() const { return *value; }

// Copies the value rather than the handle: target["x"] = source["y"] leaves two separate values.
ApiObjectItem& ApiObjectItem::operator=(const ApiObjectItem& other) {
    ApiValue::assign(*value, *other.value, document->GetAllocator());
    return *this;
}

ApiObjectItem& ApiObjectItem::operator=(const ApiObject& other) {
    ApiValue::assign(*value, other.getData(), document->GetAllocator());
    return *this;
}

ApiObjectItem& ApiObjectItem::operator=(const std::string& text) {
    ApiValue::setString(*value, text.data(), text.size(), document->GetAllocator());
    return *this;
}

ApiObjectItem& ApiObjectItem::operator=(const char* text) {
    // Null becomes JSON null, because length() needs a real string.
    if (text == nullptr) {
        value->SetNull();
    } else {
        ApiValue::setString(*value, text, std::char_traits<char>::length(text), document->GetAllocator());
    }
    return *this;
}

// RapidJSON keeps numbers in the value itself, so the numeric assignments need no allocator.
ApiObjectItem& ApiObjectItem::operator=(int number) {
    value->SetInt(number);
    return *this;
}

ApiObjectItem& ApiObjectItem::operator=(unsigned int number) {
    value->SetUint(number);
    return *this;
}

ApiObjectItem& ApiObjectItem::operator=(long number) {
    value->SetInt64(number);
    return *this;
}

ApiObjectItem& ApiObjectItem::operator=(unsigned long number) {
    value->SetUint64(number);
    return *this;
}

ApiObjectItem& ApiObjectItem::operator=(long long number) {
    value->SetInt64(number);
    return *this;
}

ApiObjectItem& ApiObjectItem::operator=(unsigned long long number) {
    value->SetUint64(number);
    return *this;
}

ApiObjectItem& ApiObjectItem::operator=(double number) {
    value->SetDouble(number);
    return *this;
}

void ApiObjectItem::setBool(bool flag) { value->SetBool(flag); }
void ApiObjectItem::setArray() { value->SetArray(); }

void ApiObjectItem::pushBack(const ApiObject& other) {
    ApiValue::pushBack(*value, other.getData(), document->GetAllocator());
}

// Later elements move down: after erase(1) on [10,20,30], index 1 holds 30, so a loop that erases
// should go from the end.
void ApiObjectItem::erase(int pos) { ApiValue::erase(*value, pos); }
void ApiObjectItem::erase(int first, int last) { ApiValue::erase(*value, first, last); }

}  // namespace zv
