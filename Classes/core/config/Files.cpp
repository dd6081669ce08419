/*
 * Reads, writes and removes whole files by name, leaving the disk work to the engine's file
 * utilities. Each call builds its path through getFullPath(), which asks for the writable folder
 * anew, so a changed folder takes effect at the next call. Failed reads and writes are logged and
 * come back as false or as an empty result.
 */
#include "core/config/Files.h"

#include "core/log/ZVLog.h"

#include "engine/storage/FileUtils.h"

namespace zv {

Files* Files::getInstance() {
    static Files instance;
    return &instance;
}

std::string Files::getFullPath(const std::string& name) const {
    std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    // Guarantees a slash between folder and name: "/data" and "/data/" both give "/data/a.json"
    // for "a.json", and an empty folder gives "/a.json".
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder + name;
}

bool Files::writeStringToFile(const std::string& text, const std::string& name) const {
    const bool written = engine::FileUtils::getInstance()->writeStringToFile(text, getFullPath(name));
    if (!written) ZV_LOG("--- files: cannot write %s, the previous file is kept", name.c_str());
    return written;
}

std::string Files::readStringFromFile(const std::string& name) const {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = getFullPath(name);
    // A file not written yet is the usual first-run case, not worth a notice.
    if (!files->isFileExist(path)) return std::string();
    std::string text;
    if (!files->readFile(path, text)) {
        ZV_LOG("--- files: cannot read %s", name.c_str());
        // Whatever the failed read left in text is not passed on.
        return std::string();
    }
    return text;
}

bool Files::writeValueMapToFile(const engine::ValueMap& map, const std::string& name) const {
    const bool written = engine::FileUtils::getInstance()->writeValueMapToFile(map, getFullPath(name));
    if (!written) ZV_LOG("--- files: cannot write %s, the previous file is kept", name.c_str());
    return written;
}

engine::ValueMap Files::readValueMapFromFile(const std::string& name) const {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = getFullPath(name);
    // Checked before reading, so that a missing file gives an empty map without a log line.
    if (!files->isFileExist(path)) return engine::ValueMap();
    engine::Value root;
    if (!files->readPropertyList(path, root)) {
        ZV_LOG("--- files: %s is not a readable property list, read as empty", name.c_str());
        return engine::ValueMap();
    }
    // A property list can also have an array at its root, so the type is checked before the map is
    // taken.
    if (root.getType() != engine::Value::Type::MAP) {
        ZV_LOG("--- files: %s does not hold a dict, read as empty", name.c_str());
        return engine::ValueMap();
    }
    // root is local and ends here, so its map may be moved from.
    return std::move(root.asValueMap());
}

bool Files::removeFile(const std::string& name) const {
    return engine::FileUtils::getInstance()->removeFile(getFullPath(name));
}

}  // namespace zv
