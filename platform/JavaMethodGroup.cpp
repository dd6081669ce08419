/*
 * Keeps a list of the keys this group has put into JavaRegistry, so that they can be taken out
 * again together. The registry owns the functions; the group remembers keys alone, and removal
 * goes by key.
 */
#include "platform/JavaMethodGroup.h"

#include <algorithm>

namespace platform {

void JavaMethodGroup::add(const std::string& classPath, const std::string& name,
                          const std::string& signature, JavaMethod method) {
    JavaRegistry::registerMethod(classPath, name, signature, std::move(method));
    const auto same = [&](const Entry& e) {
        return e.classPath == classPath && e.name == name && e.signature == signature;
    };
    // Adding a key again replaces the function in the registry but keeps a single entry here.
    if (std::none_of(entries_.begin(), entries_.end(), same))
        entries_.push_back(Entry{classPath, name, signature});
}

bool JavaMethodGroup::remove(const std::string& classPath, const std::string& name,
                             const std::string& signature) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.classPath == classPath && e.name == name && e.signature == signature;
    });
    // A key the group did not add is left alone in the registry.
    if (it == entries_.end()) return false;
    entries_.erase(it);
    // False as well when the key was already gone from the registry.
    return JavaRegistry::unregisterMethod(classPath, name, signature);
}

void JavaMethodGroup::clear() {
    for (const Entry& e : entries_) JavaRegistry::unregisterMethod(e.classPath, e.name, e.signature);
    entries_.clear();
}

}  // namespace platform
