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
    if (files_.size() + folders_.size() >= kMaxEntries) {
        files_.clear();
        folders_.clear();
    }
    (directory ? folders_ : files_)[name] = path;
}

void FileLookupCache::clear() {
    files_.clear();
    folders_.clear();
    ++generation_;
}

}  // namespace engine
