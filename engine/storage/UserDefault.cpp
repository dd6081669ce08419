/*
 * Keeps settings as a map from key to text, loaded from an XML file on first use and written back
 * whole at each change. The typed getters go through lookup and parse the text; the typed setters
 * turn their value into text and go through store. Both take mutex_ and then call ensureLoaded, so
 * no caller has to load anything first. The mutex is not recursive: ensureLoaded and save expect
 * it to be held already, and code that holds it must not call lookup or store.
 */
#include "engine/storage/UserDefault.h"

#include "engine/storage/FileUtils.h"
#include "engine/base/Log.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

namespace engine {
namespace {

// Guards only the pointer below; the settings of the instance have a mutex of their own.
std::mutex instanceMutex;
UserDefault* instance = nullptr;

// Succeeds only when the whole text is a number that fits T: "+5" gives 5, while "12px", an empty
// text or "40000000000" read as an int give false.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    auto result = std::from_chars(begin, end, out);
    return begin != end && result.ec == std::errc() && result.ptr == end;
}

template <class T>
std::string numberText(T value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance) instance = new UserDefault();
    return instance;
}

// Nothing is saved here, since each change has already been written. Pointers obtained earlier are
// no longer valid afterwards.
void UserDefault::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex);
    delete instance;
    instance = nullptr;
}

// Worked out anew at each call, so after the writable folder changes it can differ from path_,
// which stays as it was at loading.
std::string UserDefault::getFilePath() { return FileUtils::getInstance()->getWritablePath() + kFileName; }

void UserDefault::ensureLoaded() {
    if (loaded_) return;
    // Set before the file is looked at, so a missing or unreadable file is tried once and not
    // again at every access.
    loaded_ = true;
    values_.clear();
    path_ = getFilePath();
    std::string contents;
    FileUtils* files = FileUtils::getInstance();
    // isFileExist never logs, so a first start without a settings file passes quietly with an
    // empty map.
    if (!files->isFileExist(path_) || !files->readFile(path_, contents)) return;
    pugi::xml_document doc;
    // The extra flag keeps values made only of blanks, which pugixml would otherwise drop.
    const pugi::xml_parse_result result =
        doc.load_buffer(contents.data(), contents.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    pugi::xml_node root = doc.child("userDefaultRoot");
    if (!result || !root) {
        engine::log("UserDefault: %s is unreadable (%s); starting with no stored settings", path_.c_str(),
                    result ? "no userDefaultRoot element" : result.description());
        return;
    }
    for (pugi::xml_node entry : root.children("entry")) {
        pugi::xml_attribute key = entry.attribute("key");
        if (!key) {
            engine::log("UserDefault: entry without a key in %s skipped", path_.c_str());
            continue;
        }
        // An entry without text gives an empty string and still counts as present. For a repeated
        // key the last entry wins.
        values_[key.value()] = entry.text().get();
    }
}

// Needs mutex_ held and ensureLoaded done, because path_ is set there. Entries come out sorted by
// key, as the map holds them.
void UserDefault::save() {
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("userDefaultRoot");
    for (const auto& [key, value] : values_) {
        pugi::xml_node entry = root.append_child("entry");
        entry.append_attribute("key") = key.c_str();
        if (!value.empty()) entry.append_child(pugi::node_pcdata).set_value(value.c_str());
    }
    std::ostringstream out;
    doc.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    // After a failed write the new values stay in the map, and the next change writes them along
    // with its own.
    if (!FileUtils::getInstance()->writeStringToFile(out.str(), path_))
        engine::log("UserDefault: settings kept in memory only, %s not written", path_.c_str());
}

bool UserDefault::lookup(const std::string& key, std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    value = it->second;
    return true;
}

void UserDefault::store(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    auto it = values_.find(key);
    // Storing the value a key already has costs no disk write.
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    save();
}

// Only the exact words count: a key stored as the integer 1 gives the default here, not true.
bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    std::string text;
    if (!lookup(key, text)) return defaultValue;
    if (text == "true") return true;
    if (text == "false") return false;
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    std::string text;
    int value = 0;
    // lookup must come first, as it fills the text that parseNumber reads. A failure of either
    // gives the default.
    return lookup(key, text) && parseNumber(text, value) ? value : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    std::string text;
    float value = 0;
    return lookup(key, text) && parseNumber(text, value) ? value : defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    std::string text;
    double value = 0;
    return lookup(key, text) && parseNumber(text, value) ? value : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::string text;
    return lookup(key, text) ? text : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) { store(key, value ? "true" : "false"); }
void UserDefault::setIntegerForKey(const std::string& key, int value) { store(key, numberText(value)); }
void UserDefault::setFloatForKey(const std::string& key, float value) { store(key, numberText(value)); }
void UserDefault::setDoubleForKey(const std::string& key, double value) { store(key, numberText(value)); }
void UserDefault::setStringForKey(const std::string& key, const std::string& value) { store(key, value); }

bool UserDefault::hasKey(const std::string& key) {
    std::string ignored;
    // A key stored with an empty string counts as present.
    return lookup(key, ignored);
}

void UserDefault::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    if (values_.erase(key) > 0) save();
}

void UserDefault::flush() {}

// Only marks the settings as not loaded; the next access works out the path again and reads the
// file. Values whose write had failed are lost.
void UserDefault::reload() {
    std::lock_guard<std::mutex> lock(mutex_);
    loaded_ = false;
    values_.clear();
}

}  // namespace engine
