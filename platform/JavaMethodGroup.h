#pragma once

#include "platform/JavaRegistry.h"

#include <string>
#include <vector>

namespace platform {

// Methods registered together and removed together: what one Java part (the
// desktop one, a test fake) adds to the registry, taken away when it goes.
class JavaMethodGroup {
public:
    JavaMethodGroup() = default;
    ~JavaMethodGroup() { clear(); }
    JavaMethodGroup(const JavaMethodGroup&) = delete;
    JavaMethodGroup& operator=(const JavaMethodGroup&) = delete;

    void add(const std::string& classPath, const std::string& name, const std::string& signature,
             JavaMethod method);
    // Removes one method of the group; true when it was registered by it.
    bool remove(const std::string& classPath, const std::string& name, const std::string& signature);
    // Unregisters every method of the group.
    void clear();

private:
    struct Entry {
        std::string classPath;
        std::string name;
        std::string signature;
    };
    std::vector<Entry> entries_;
};

}  // namespace platform
