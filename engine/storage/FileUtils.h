#pragma once

#include "engine/base/Value.h"
#include "engine/storage/FileLookupCache.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Files of the app: the writable folder, the resource search paths and
// whole-file reads and writes. Every write goes to a temporary file in the
// target's folder, is flushed to the disk and then renamed over the target,
// so a crash leaves either the old or the new file, never half of one.
// What relative names resolve to is remembered until the search paths or the
// resource root change or a file or folder is written, removed or renamed
// through this class (a file found gone when read is looked for again);
// absolute names are always looked at on the disk.
// Thread-safe.
class FileUtils {
public:
    static FileUtils* getInstance();
    // Drops the singleton; the next getInstance() starts from defaults.
    // Only once no other thread uses it: a pointer taken before is freed, and
    // an instance made meanwhile writes to the default folder.
    static void destroyInstance();

    // The app's writable folder. Always ends in "/"; created when missing.
    // Until set it is $HOME/.local/share/zevolant/ (or the temporary folder).
    void setWritablePath(const std::string& path);
    std::string getWritablePath();
    // The folder used while none is set: the user's data folder of the game.
    static std::string getDefaultWritablePath();

    // Folder against which relative search paths are resolved (the folder
    // that holds "res/"); empty means the current folder.
    void setResourceRootPath(const std::string& path);
    std::string getResourceRootPath() const;

    // Replaces the whole list. Lookups try the paths in order, then the
    // resource root itself. Absolute paths stay as they are.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    // The list as it was given.
    std::vector<std::string> getSearchPaths() const;

    // Full path of a file name: an absolute name as it is, else the first
    // search path that holds a regular file of that name; empty when none
    // does (with a log line while missing-file notices are on).
    std::string fullPathForFilename(const std::string& filename) const;
    // Same lookup that never logs; an absolute name only when it exists.
    std::string findFullPath(const std::string& filename) const { return lookup(filename, false); }
    // Same lookup for a folder.
    std::string fullPathForDirectory(const std::string& dirname) const;

    void setNotifyMissingFiles(bool notify);
    bool isNotifyMissingFiles() const;

    // How often lookups have asked the disk whether a file or folder
    // exists, so far.
    std::uint64_t getExistenceChecks() const { return existenceChecks_.load(); }

    bool isAbsolutePath(const std::string& path) const;
    // Through the search paths unless absolute; never logs.
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& dirname) const;
    // -1 when the file is missing.
    long long getFileSize(const std::string& filename) const;

    // Whole-file reads through the search paths. Missing or unreadable
    // files give an empty result; readFile tells the two cases apart.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<unsigned char> getDataFromFile(const std::string& filename) const;
    bool readFile(const std::string& filename, std::string& contents) const;

    // Safe whole-file writes to a path (absolute, or relative to the
    // current folder). False with a log line when anything fails; the old
    // file is then untouched.
    bool writeStringToFile(const std::string& text, const std::string& path) const;
    bool writeDataToFile(const void* data, size_t length, const std::string& path) const;

    // A missing file is no error; a folder is not removed.
    bool removeFile(const std::string& path) const;
    bool renameFile(const std::string& oldPath, const std::string& newPath) const;
    // Recursive; an existing folder is success.
    bool createDirectory(const std::string& path) const;
    // Recursive; a missing folder is success.
    bool removeDirectory(const std::string& path) const;

    // Property lists. A missing or malformed file gives an empty result
    // with a log line; the readProperty form reports it.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    ValueVector getValueVectorFromFile(const std::string& filename) const;
    ValueMap getValueMapFromData(const char* data, size_t length) const;
    bool readPropertyList(const std::string& filename, Value& root) const;
    bool writeValueMapToFile(const ValueMap& map, const std::string& path) const;
    bool writeValueVectorToFile(const ValueVector& list, const std::string& path) const;

private:
    FileUtils();

    std::string lookup(const std::string& name, bool directory) const;
    bool exists(const std::string& path, bool directory) const;
    // Forgets what the files changed since the last call may answer; with
    // mutex_ held.
    void applyFileChanges() const;
    template <class Bytes>
    bool readFound(const std::string& filename, Bytes& contents) const;

    mutable std::mutex mutex_;
    mutable FileLookupCache lookups_;
    mutable std::uint64_t changesSeen_ = 0;
    mutable std::atomic<std::uint64_t> existenceChecks_{0};
    std::string writablePath_;
    std::string resourceRoot_;
    std::vector<std::string> searchPaths_;
    bool notifyMissingFiles_ = true;
};

}  // namespace engine
