/*
 * Remembers lookup results in two maps, one for files and one for folders, an empty path standing
 * for a name that was not found. The generation ties the methods together: a caller reads it
 * before resolving a name and hands it to store, while clear and forget raise it, so a result in
 * the works during a change is dropped.
 */
#include "engine/storage/FileLookupCache.h"

namespace engine {

bool FileLookupCache::find(const std::string& name, bool directory, std::string& path) const {
    const auto& entries = directory ? folders_ : files_;
    const auto found = entries.find(name);
    if (found == entries.end()) return false;
    path = found->second;
    return true;
}

void FileLookupCache::store(const std::string& name, bool directory, const std::string& path,
                            std::uint64_t generation) {
    if (generation != generation_) return;
    // With 4096 entries in both maps together the next store empties them first; the generation
    // stays, as the dropped results were still valid.
    if (files_.size() + folders_.size() >= kMaxEntries) {
        files_.clear();
        folders_.clear();
    }
    (directory ? folders_ : files_)[name] = path;
}

std::string FileLookupCache::lastComponent(const std::string& path) {
    const size_t end = path.find_last_not_of('/');
    if (end == std::string::npos) return std::string();
    // For "ui/icons/" end is 7 and slash is 2, so 5 characters from 3 on are taken: "icons".
    const size_t slash = path.rfind('/', end);
    const size_t begin = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(begin, end + 1 - begin);
}

void FileLookupCache::forget(const std::string& path) {
    // Lookups resolving meanwhile may have seen the disk before the change.
    ++generation_;
    const std::string changed = lastComponent(path);
    if (changed.empty() || changed == "." || changed == "..") {
        clear();
        return;
    }
    for (auto* entries : {&files_, &folders_}) {
        for (auto it = entries->begin(); it != entries->end();) {
            const std::string name = lastComponent(it->first);
            // A name such as "a/.." stands for a folder other than its last part.
            if (name == changed || name.empty() || name == "." || name == "..")
                it = entries->erase(it);
            else
                ++it;
        }
    }
}

void FileLookupCache::clear() {
    files_.clear();
    folders_.clear();
    ++generation_;
}

}  // namespace engine
