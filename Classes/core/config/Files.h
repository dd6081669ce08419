#pragma once

#include "engine/base/Value.h"

#include <string>

namespace zv {

// Whole text files and property lists by name in the app's writable folder.
// Every write goes to a temporary file renamed over the old one, so a crash
// or a full disk leaves the previous file whole.
class Files {
public:
    static Files* getInstance();

    // The full path of a file name in the writable folder.
    std::string getFullPath(const std::string& name) const;

    // Replaces the whole file; false when the write failed (old file kept).
    bool writeStringToFile(const std::string& text, const std::string& name) const;
    // The whole file; empty when it is missing, unreadable or empty.
    std::string readStringFromFile(const std::string& name) const;
    // Writes the map as a property list, replacing the file.
    bool writeValueMapToFile(const engine::ValueMap& map, const std::string& name) const;
    // The property list read back; empty when missing or not a readable dict.
    engine::ValueMap readValueMapFromFile(const std::string& name) const;
    // A missing file is success.
    bool removeFile(const std::string& name) const;

private:
    Files() = default;
};

}  // namespace zv
