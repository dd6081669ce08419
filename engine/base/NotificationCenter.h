#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class Ref;

// Named notifications to observers, each an (owner, name, function). A post
// calls the observers of its name in the order they were added, on the
// posting thread. An observer removed during a post is not called after
// that; one added during a post waits for the next post.
class NotificationCenter {
public:
    using Callback = std::function<void(Ref* object)>;

    static NotificationCenter* getInstance();
    // Drops every observer (between engine resets).
    static void destroyInstance();

    // `target` only identifies the observer for removal; it is not retained.
    void addObserver(const void* target, const std::string& name, Callback callback);
    void removeObserver(const void* target, const std::string& name);
    // Returns how many were removed.
    int removeAllObservers(const void* target);
    void postNotification(const std::string& name, Ref* object = nullptr);
    size_t observerCount() const;

private:
    struct Observer {
        const void* target;
        std::string name;
        Callback callback;
        bool removed = false;  // guarded by mutex_
    };

    bool isRemoved(const Observer& observer) const;

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace engine
