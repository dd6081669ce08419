/*
 * Resolves names to paths by trying the search paths in order and then the resource root, and
 * reads, writes, moves and removes files and property lists. Operations that change the disk
 * record it afterwards in a process-wide list; lookup applies that list to its cache before
 * reading it and again before storing a result. mutex_ guards the settings and the cache and is
 * released while lookup probes the disk. Where locks nest, mutex_ or instanceMutex is taken first
 * and the change list's mutex last.
 */
#include "engine/storage/FileUtils.h"

#include "engine/base/Log.h"
#include "engine/storage/Plist.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine {
namespace {

// Covers making and deleting the instance, not the use of the pointer afterwards.
std::mutex instanceMutex;
FileUtils* instance = nullptr;

// Files made, replaced or removed through FileUtils since the lookups last
// looked. Kept for the life of the process and apart from the instance: a
// write on another thread may end after the instance it began with is gone.
struct FileChanges {
    std::mutex mutex;
    // Only ever rises; atomic so that a lookup can see that nothing changed without taking the
    // mutex.
    std::atomic<std::uint64_t> count{0};
    std::vector<std::string> paths;
    // Set when the paths no longer tell the whole story: the entire cache has to go.
    bool everything = false;
};

FileChanges& fileChanges() {
    // Allocated and not deleted, so that a thread still writing while the process exits finds it
    // alive.
    static FileChanges* changes = new FileChanges();
    return *changes;
}

// After a file was made, replaced or removed at the path.
void noteChange(const std::string& path) {
    // Must follow the disk operation: noted earlier, the change could be consumed by a lookup that
    // then caches the old state of the disk.
    FileChanges& changes = fileChanges();
    std::lock_guard<std::mutex> lock(changes.mutex);
    // Bounds the list when many files are written between two lookups: the 257th path sets the
    // flag instead of being kept.
    if (changes.paths.size() < 256)
        changes.paths.push_back(path);
    else
        changes.everything = true;
    // Raised under the lock, after the entry is in, so whoever sees the new count and then locks
    // finds the entry too.
    ++changes.count;
}

// After a change anything found may depend on (folders, a file gone
// behind our back).
void noteChangeEverywhere() {
    FileChanges& changes = fileChanges();
    std::lock_guard<std::mutex> lock(changes.mutex);
    changes.everything = true;
    changes.paths.clear();
    ++changes.count;
}

std::string withSlash(std::string path) {
    // An empty path stays empty: with no resource root, "a.png" must remain relative and not
    // become "/a.png".
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool isRegularFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isFolder(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string defaultWritablePath() {
    // An empty HOME counts as unset, otherwise the folder would be looked for in the working
    // directory.
    const char* home = std::getenv("HOME");
    if (home && *home) return withSlash(home) + ".local/share/zevolant/";
    std::error_code ignored;
    return withSlash(std::filesystem::temp_directory_path(ignored).string()) + "zevolant/";
}

bool writeAll(int fd, const unsigned char* data, size_t length) {
    while (length > 0) {
        // A write may take fewer bytes than asked or be interrupted by a signal, hence the loop.
        // On failure errno is left for the caller.
        const ssize_t written = ::write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

// Read straight into a buffer of the file's size; bytes beyond it (a file
// that grew meanwhile, or one whose size is unknown) go through a chunk.
template <class Bytes>
bool readAll(const std::string& path, Bytes& contents) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    const size_t expected = ::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
    contents.resize(expected);
    size_t used = 0;
    char chunk[64 * 1024];
    bool ok = true;
    for (;;) {
        // used never exceeds the buffer's size. If a file measured at 10 bytes has grown to 15,
        // the first 10 go straight into the buffer; then used equals its size, so the next 5
        // arrive through the chunk and the buffer is resized to 15.
        const bool direct = used < contents.size();
        char* into = direct ? reinterpret_cast<char*>(&contents[0]) + used : chunk;
        const ssize_t got = ::read(fd, into, direct ? contents.size() - used : sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        // The length asked for is above zero on both routes, so zero bytes can only mean the end
        // of the file.
        if (got == 0) break;
        if (!direct) {
            contents.resize(used + static_cast<size_t>(got));
            std::memcpy(reinterpret_cast<char*>(&contents[0]) + used, chunk, static_cast<size_t>(got));
        }
        used += static_cast<size_t>(got);
    }
    // close may overwrite errno, which readFound inspects to tell a missing file from an
    // unreadable one.
    const int error = errno;
    ::close(fd);
    // Cuts the unused tail when the file shrank after it was measured: 6 bytes read of 10 expected
    // leave 6. A failed read leaves nothing.
    contents.resize(ok ? used : 0);
    if (!ok) errno = error;
    return ok;
}

// Temporary file next to the target, flushed, then renamed over it.
bool safeWrite(const unsigned char* data, size_t length, const std::string& path) {
    if (path.empty() || path.back() == '/') {
        engine::log("FileUtils: cannot write to \"%s\": not a file name", path.c_str());
        return false;
    }
    const size_t slash = path.rfind('/');
    // "save.dat" gives ".", "/save.dat" gives "/" and "a/save.dat" gives "a".
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The temporary file has to share the target's folder, because rename cannot cross file
    // systems. For "a/save.dat" it is "a/.save.dat.tmp-" plus six characters that mkostemp fills
    // in, in place.
    std::string temporary = withSlash(folder) + "." + name + ".tmp-XXXXXX";
    // mkostemp gives access to the owner alone, so the mode is widened to 0644 before the file
    // takes its final name.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        engine::log("FileUtils: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    ::fchmod(fd, 0644);
    bool ok = writeAll(fd, data, length);
    int error = ok ? 0 : errno;
    // The bytes must reach the disk before the rename; otherwise a crash could leave the target's
    // name on an empty or partial file.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = errno;
    }
    // A close error counts as a failed write, but does not hide an earlier error.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // Replaces the target in one step: a reader opening the path gets the old file or the new one,
    // not a mixture.
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    // The target has not been touched on this path, so an earlier file there keeps its contents.
    if (!ok) {
        ::unlink(temporary.c_str());
        engine::log("FileUtils: cannot write %s: %s", path.c_str(), std::strerror(error));
        return false;
    }
    // Make the rename itself durable.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failing to open or flush the folder is not reported, as the new file is already in place.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance) instance = new FileUtils();
    return instance;
}

// Pointers from getInstance are dead after this; the next call makes a new instance with an empty
// cache.
void FileUtils::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex);
    delete instance;
    instance = nullptr;
}

FileUtils::FileUtils() {
    // A new instance starts with nothing looked up: earlier changes are moot.
    FileChanges& changes = fileChanges();
    std::lock_guard<std::mutex> lock(changes.mutex);
    changes.paths.clear();
    changes.everything = false;
    // Read under the lock, so a change noted later differs from this count and is picked up by the
    // next lookup.
    changesSeen_ = changes.count;
}

void FileUtils::setWritablePath(const std::string& path) {
    const std::string folder = withSlash(path.empty() ? std::string(".") : path);
    // Done before locking, to keep the disk work out of mutex_. The path is adopted even when the
    // folder cannot be made; that failure is only logged.
    createDirectory(folder);
    std::lock_guard<std::mutex> lock(mutex_);
    writablePath_ = folder;
}

std::string FileUtils::getDefaultWritablePath() { return defaultWritablePath(); }

std::string FileUtils::getWritablePath() {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!writablePath_.empty()) return writablePath_;
        path = defaultWritablePath();
    }
    // mutex_ is not recursive and setWritablePath locks it, so the block above has to end first.
    setWritablePath(path);
    return path;
}

void FileUtils::setResourceRootPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    resourceRoot_ = withSlash(path);
    // Also raises the generation, so a lookup still probing under the old root cannot store its
    // result.
    lookups_.clear();
}

std::string FileUtils::getResourceRootPath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return resourceRoot_;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_ = paths;
    lookups_.clear();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The first match wins, so a path put in front hides files of the same name in the later ones.
    if (front)
        searchPaths_.insert(searchPaths_.begin(), path);
    else
        searchPaths_.push_back(path);
    lookups_.clear();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

void FileUtils::setNotifyMissingFiles(bool notify) {
    std::lock_guard<std::mutex> lock(mutex_);
    notifyMissingFiles_ = notify;
}

bool FileUtils::isNotifyMissingFiles() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return notifyMissingFiles_;
}

bool FileUtils::isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

bool FileUtils::exists(const std::string& path, bool directory) const {
    // Relaxed order is enough for a plain tally that orders no other data.
    existenceChecks_.fetch_add(1, std::memory_order_relaxed);
    return directory ? isFolder(path) : isRegularFile(path);
}

void FileUtils::applyFileChanges() const {
    // The caller must hold mutex_, which guards lookups_ and changesSeen_.
    FileChanges& changes = fileChanges();
    if (changes.count.load() == changesSeen_) return;
    std::lock_guard<std::mutex> lock(changes.mutex);
    if (changes.everything) {
        lookups_.clear();
    } else {
        // Each forget raises the generation even when it erases nothing, so results being resolved
        // are dropped here as well as after a clear.
        for (const std::string& path : changes.paths) lookups_.forget(path);
    }
    changes.paths.clear();
    changes.everything = false;
    // Read again under the lock: a change noted since the check above is already in the list just
    // applied.
    changesSeen_ = changes.count.load();
}

std::string FileUtils::lookup(const std::string& name, bool directory) const {
    if (name.empty()) return std::string();
    // Absolute names bypass the cache and are checked on the disk at each call.
    if (isAbsolutePath(name)) return exists(name, directory) ? name : std::string();
    std::vector<std::string> paths;
    std::string root;
    std::uint64_t generation = 0;
    {
        // Takes a snapshot of the settings and the generation together, so the probing below runs
        // unlocked and store can tell whether they are out of date.
        std::lock_guard<std::mutex> lock(mutex_);
        applyFileChanges();
        std::string known;
        // known may be empty: the name was looked for before and not found, and the disk is not
        // asked again.
        if (lookups_.find(name, directory, known)) return known;
        paths = searchPaths_;
        root = resourceRoot_;
        generation = lookups_.generation();
    }
    std::string found;
    for (const std::string& searchPath : paths) {
        // With root "/app/" and name "a.png", search path "ui" gives "/app/ui/a.png", "/mods"
        // gives "/mods/a.png" and an empty one gives "/app/a.png".
        const std::string folder = withSlash(isAbsolutePath(searchPath) ? searchPath : root + searchPath);
        const std::string candidate = folder + name;
        if (exists(candidate, directory)) {
            found = candidate;
            break;
        }
    }
    if (found.empty() && exists(root + name, directory)) found = root + name;
    std::lock_guard<std::mutex> lock(mutex_);
    // Brings in changes noted during the probing. They raise the generation, so store drops this
    // result, though the caller still gets it.
    applyFileChanges();
    lookups_.store(name, directory, found, generation);
    return found;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return std::string();
    // Returned without a check on the disk; a missing file shows up when it is opened.
    if (isAbsolutePath(filename)) return filename;
    std::string found = lookup(filename, false);
    if (found.empty() && isNotifyMissingFiles()) engine::log("FileUtils: file not found: %s", filename.c_str());
    return found;
}

std::string FileUtils::fullPathForDirectory(const std::string& dirname) const { return lookup(dirname, true); }

bool FileUtils::isFileExist(const std::string& filename) const { return !lookup(filename, false).empty(); }

bool FileUtils::isDirectoryExist(const std::string& dirname) const { return !lookup(dirname, true).empty(); }

long long FileUtils::getFileSize(const std::string& filename) const {
    std::string path = lookup(filename, false);
    struct stat info;
    if (path.empty()) return -1;
    if (::stat(path.c_str(), &info) == 0) return static_cast<long long>(info.st_size);
    // An absolute name was not answered from the cache, so a second look would gain nothing.
    if (isAbsolutePath(filename)) return -1;
    // Removed behind our back since it was looked up: look again.
    noteChangeEverywhere();
    path = lookup(filename, false);
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return -1;
    return static_cast<long long>(info.st_size);
}

// Contents end up empty on failure. A name that cannot be resolved is logged by
// fullPathForFilename, so the early return adds no message of its own.
template <class Bytes>
bool FileUtils::readFound(const std::string& filename, Bytes& contents) const {
    contents.clear();
    std::string path = fullPathForFilename(filename);
    if (path.empty()) return false;
    bool read = readAll(path, contents);
    // errno has to be taken before another call can overwrite it.
    int error = read ? 0 : errno;
    if (!read && error == ENOENT && !isAbsolutePath(filename)) {
        // Removed behind our back since it was looked up: look again.
        noteChangeEverywhere();
        const std::string again = lookup(filename, false);
        // Another file may answer now: with "/app/mods/a.png" gone, the name can resolve to
        // "/app/a.png", which is then read instead.
        if (!again.empty() && again != path) {
            path = again;
            read = readAll(path, contents);
            error = read ? 0 : errno;
        }
    }
    if (!read) {
        // A missing file is logged only when such notices are on; other errors, such as denied
        // access, are logged regardless.
        if (error != ENOENT)
            engine::log("FileUtils: cannot read %s: %s", path.c_str(), std::strerror(error));
        else if (isNotifyMissingFiles())
            engine::log("FileUtils: file not found: %s", path.c_str());
        return false;
    }
    return true;
}

bool FileUtils::readFile(const std::string& filename, std::string& contents) const {
    return readFound(filename, contents);
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string contents;
    // A missing, an unreadable and an empty file all give an empty string; readFile tells success
    // from failure.
    readFile(filename, contents);
    return contents;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) const {
    std::vector<unsigned char> contents;
    readFound(filename, contents);
    return contents;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path) const {
    return writeDataToFile(text.data(), text.size(), path);
}

bool FileUtils::writeDataToFile(const void* data, size_t length, const std::string& path) const {
    // Null with length 0 is accepted and makes an empty file. The path is used as given, without
    // the search paths or the writable folder.
    if (!data && length > 0) return false;
    const bool written = safeWrite(static_cast<const unsigned char*>(data), length, path);
    // Noted even when the write failed; that costs at most a repeated lookup.
    noteChange(path);
    return written;
}

bool FileUtils::removeFile(const std::string& path) const {
    // A file that is already gone counts as removed.
    const bool removed = ::unlink(path.c_str()) == 0 || errno == ENOENT;
    const int error = errno;
    noteChange(path);
    if (removed) return true;
    engine::log("FileUtils: cannot remove %s: %s", path.c_str(), std::strerror(error));
    return false;
}

bool FileUtils::renameFile(const std::string& oldPath, const std::string& newPath) const {
    const bool renamed = ::rename(oldPath.c_str(), newPath.c_str()) == 0;
    const int error = errno;
    // A folder moved takes every name below it along.
    if (isFolder(newPath)) {
        noteChangeEverywhere();
    } else {
        // Both ends matter: the old name may have been cached as found and the new one as not
        // found.
        noteChange(oldPath);
        noteChange(newPath);
    }
    if (renamed) return true;
    engine::log("FileUtils: cannot rename %s to %s: %s", oldPath.c_str(), newPath.c_str(), std::strerror(error));
    return false;
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) return false;
    if (isFolder(path)) return true;
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // One call may make several folders, "a/b/c" up to three, and each may answer names cached as
    // not found.
    noteChangeEverywhere();
    // The folder's presence decides, not the error code, so it does not matter if another thread
    // made it meanwhile.
    if (isFolder(path)) return true;
    engine::log("FileUtils: cannot create folder %s: %s", path.c_str(),
                error ? error.message().c_str() : "a file is in the way");
    return false;
}

bool FileUtils::removeDirectory(const std::string& path) const {
    if (path.empty()) return false;
    std::error_code error;
    std::filesystem::remove_all(path, error);
    // Comes before the error check because a failed removal may already have deleted part of the
    // tree.
    noteChangeEverywhere();
    if (error) {
        engine::log("FileUtils: cannot remove folder %s: %s", path.c_str(), error.message().c_str());
        return false;
    }
    // A path that did not exist also ends here, as remove_all reports no error for it.
    return true;
}

bool FileUtils::readPropertyList(const std::string& filename, Value& root) const {
    // Drops the caller's earlier content, so an unreadable file does not leave old data in root.
    root = Value();
    std::string contents;
    if (!readFile(filename, contents)) return false;
    std::string error;
    if (!Plist::parse(contents, root, &error)) {
        engine::log("FileUtils: bad property list %s: %s", filename.c_str(), error.c_str());
        return false;
    }
    return true;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    Value root;
    if (!readPropertyList(filename, root)) return ValueMap();
    if (root.getType() != Value::Type::MAP) {
        engine::log("FileUtils: property list %s does not hold a dict", filename.c_str());
        return ValueMap();
    }
    // root is local and about to go, so its map is moved out instead of copied. An empty map may
    // also mean a missing file, a bad list or one of another type.
    return std::move(root.asValueMap());
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
    Value root;
    if (!readPropertyList(filename, root)) return ValueVector();
    if (root.getType() != Value::Type::VECTOR) {
        engine::log("FileUtils: property list %s does not hold an array", filename.c_str());
        return ValueVector();
    }
    return std::move(root.asValueVector());
}

ValueMap FileUtils::getValueMapFromData(const char* data, size_t length) const {
    Value root;
    std::string error;
    // Parses the bytes in memory, touching neither the disk nor the cache; failures give an empty
    // map, as for a file.
    if (!Plist::parse(data, length, root, &error)) {
        engine::log("FileUtils: bad property list data: %s", error.c_str());
        return ValueMap();
    }
    if (root.getType() != Value::Type::MAP) {
        engine::log("FileUtils: property list data does not hold a dict");
        return ValueMap();
    }
    return std::move(root.asValueMap());
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& path) const {
    // Serialized in full before the file is touched, and then written through the temporary file,
    // so a failed write keeps the previous list.
    return writeStringToFile(Plist::serialize(Value(map)), path);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& list, const std::string& path) const {
    return writeStringToFile(Plist::serialize(Value(list)), path);
}

}  // namespace engine
