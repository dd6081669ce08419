#include "core/config/DataStore.h"

#include "core/config/Files.h"
#include "core/log/ZVLog.h"

namespace zv {

DataStore* DataStore::getInstance() {
    static DataStore instance;
    return &instance;
}

void DataStore::ensureLoaded() const {
    if (loaded_ && loadedPath_ == Files::getInstance()->getFullPath(kFileName)) return;
    load();
}

void DataStore::load() const {
    memoryItems = ApiObject();
    storedItems = ApiObject();
    loadedPath_ = Files::getInstance()->getFullPath(kFileName);
    loaded_ = true;

    const std::string text = Files::getInstance()->readStringFromFile(kFileName);
    if (text.empty()) return;
    ApiObject parsed;
    parsed.parseJSON(text);
    if (!parsed.isObject()) {
        // Unreadable: start empty; the next persisted item replaces the file.
        ZV_LOG("--- data store: %s is not a JSON object (%zu bytes), starting empty", kFileName, text.size());
        return;
    }
    storedItems = parsed;
}

void DataStore::reload() { load(); }

void DataStore::setItem(const std::string& key, const std::string& value, bool persist) {
    ensureLoaded();
    if (!persist) {
        memoryItems[key] = value;
        return;
    }
    storedItems[key] = value;
    // A failed write keeps the new value for the run and the old file on disk.
    Files::getInstance()->writeStringToFile(storedItems.getJSONString(), kFileName);
}

std::string DataStore::getItem(const std::string& key, const std::string& defaultValue) const {
    ensureLoaded();
    // Look before reading: reading a missing key would add it.
    if (memoryItems.isKeySet(key)) return memoryItems[key].getString();
    if (storedItems.isKeySet(key)) return storedItems[key].getString();
    return defaultValue;
}

bool DataStore::isItemExists(const std::string& key) const {
    ensureLoaded();
    return memoryItems.isKeySet(key) || storedItems.isKeySet(key);
}

}  // namespace zv
