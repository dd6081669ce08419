#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace engine {

// What names resolved to under the current search paths and resource root,
// found or not, so that a name is looked for on the disk only once. The
// owner clears it whenever the paths change or it changes the disk (or
// forgets what one changed file may answer), and locks around every call.
class FileLookupCache {
public:
    // True when the name was resolved before; path is then the result
    // (empty for a name that was not found).
    bool find(const std::string& name, bool directory, std::string& path) const;
    // Keeps a result resolved under `generation`; a result from before the
    // last clear is dropped, as the disk or the paths may have changed
    // while it was being resolved.
    void store(const std::string& name, bool directory, const std::string& path, std::uint64_t generation);
    void clear();
    // A file was made, replaced or removed at `path`: forgets the names it
    // may answer, those ending in its file name.
    void forget(const std::string& path);
    std::uint64_t generation() const { return generation_; }

private:
    static std::string lastComponent(const std::string& path);

    // Names of assets are few; a flood of distinct names starts afresh.
    static constexpr size_t kMaxEntries = 4096;

    std::unordered_map<std::string, std::string> files_;
    std::unordered_map<std::string, std::string> folders_;
    std::uint64_t generation_ = 0;
};

}  // namespace engine
