#pragma once

#include "core/json/ApiObject.h"

#include <string>

namespace zv {

// String items by key, kept for the run or persisted in "data-store.json"
// in the writable folder. Every persisted change rewrites the whole file
// (safely: the previous file stays whole when a write fails). Main thread only.
class DataStore {
public:
    static constexpr const char* kFileName = "data-store.json";

    static DataStore* getInstance();

    // persist: kept in the file across runs; otherwise for this run only.
    void setItem(const std::string& key, const std::string& value, bool persist);
    // An item of the run wins over a persisted one with the same key.
    std::string getItem(const std::string& key, const std::string& defaultValue) const;
    bool isItemExists(const std::string& key) const;

    // Drops the items of the run and reads the file again, as at a restart.
    // The store also reloads by itself when the writable folder changes.
    void reload();

private:
    DataStore() = default;

    void ensureLoaded() const;
    void load() const;

    mutable ApiObject memoryItems;
    mutable ApiObject storedItems;
    mutable bool loaded_ = false;
    mutable std::string loadedPath_;
};

}  // namespace zv
