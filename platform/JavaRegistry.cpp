/*
 * Keeps the method table in one ordered map behind a reader-writer lock: lookups share it, while
 * adding and removing take it alone. Methods are held by shared pointer, so a caller can run one
 * after the lock is released. Pending exceptions are separate from the table and need no lock, as
 * each thread has its own.
 */
#include "platform/JavaRegistry.h"

#include <map>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <tuple>

namespace platform {
namespace {

struct MethodKey {
    std::string classPath;
    std::string name;
    std::string signature;
};

struct KeyView {
    std::string_view classPath;
    std::string_view name;
    std::string_view signature;
};

KeyView view(const MethodKey& key) { return {key.classPath, key.name, key.signature}; }
// The tuple refers to the members of the given view, so it must be used within the same expression
// and not stored.
auto tied(const KeyView& key) { return std::tie(key.classPath, key.name, key.signature); }

// Heterogeneous so that lookups by string views allocate nothing.
struct KeyLess {
    using is_transparent = void;
    // All three overloads compare class path, then name, then signature. They must agree on that
    // order, and hasClass depends on the class path coming first.
    bool operator()(const MethodKey& a, const MethodKey& b) const { return tied(view(a)) < tied(view(b)); }
    bool operator()(const MethodKey& a, const KeyView& b) const { return tied(view(a)) < tied(b); }
    bool operator()(const KeyView& a, const MethodKey& b) const { return tied(a) < tied(view(b)); }
};

struct Registry {
    std::shared_mutex mutex;
    std::map<MethodKey, std::shared_ptr<const JavaMethod>, KeyLess> methods;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

// One slot per thread: a second throw before the clear replaces the first exception.
thread_local std::optional<JavaException> pendingException;

}  // namespace

void JavaRegistry::registerMethod(std::string classPath, std::string name, std::string signature,
                                  JavaMethod method) {
    auto shared = std::make_shared<const JavaMethod>(std::move(method));
    std::unique_lock<std::shared_mutex> lock(registry().mutex);
    registry().methods[MethodKey{std::move(classPath), std::move(name), std::move(signature)}] =
        std::move(shared);
}

bool JavaRegistry::unregisterMethod(std::string_view classPath, std::string_view name,
                                    std::string_view signature) {
    std::unique_lock<std::shared_mutex> lock(registry().mutex);
    auto& methods = registry().methods;
    auto it = methods.find(KeyView{classPath, name, signature});
    if (it == methods.end()) return false;
    methods.erase(it);
    return true;
}

bool JavaRegistry::hasClass(std::string_view classPath) {
    std::shared_lock<std::shared_mutex> lock(registry().mutex);
    const auto& methods = registry().methods;
    // Empty strings sort before all others, so this finds the first method of the class if there
    // is one. With methods for "a/A" and "a/C", asking for "a/B" lands on "a/C", and the path
    // comparison below gives false.
    auto it = methods.lower_bound(KeyView{classPath, std::string_view(), std::string_view()});
    return it != methods.end() && it->first.classPath == classPath;
}

std::shared_ptr<const JavaMethod> JavaRegistry::find(std::string_view classPath, std::string_view name,
                                                     std::string_view signature) {
    std::shared_lock<std::shared_mutex> lock(registry().mutex);
    const auto& methods = registry().methods;
    auto it = methods.find(KeyView{classPath, name, signature});
    // The returned pointer shares ownership, so the method stays callable even if it is
    // unregistered meanwhile.
    return it == methods.end() ? nullptr : it->second;
}

void JavaRegistry::throwException(std::string className, std::string message) {
    pendingException = JavaException{std::move(className), std::move(message)};
}

bool JavaRegistry::exceptionCheck() { return pendingException.has_value(); }

JavaException JavaRegistry::exceptionClear() {
    // With nothing pending the result has an empty class name and message, so exceptionCheck is
    // what tells the two cases apart.
    JavaException exception = pendingException.value_or(JavaException{});
    pendingException.reset();
    return exception;
}

}  // namespace platform
