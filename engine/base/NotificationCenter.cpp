/*
 * Keeps a list of observers and calls those whose name matches a posted notification. Posting
 * copies the matching entries under the lock and calls them after releasing it, while removal both
 * flags an entry and erases it, so a post already under way sees the flag on its shared copy. One
 * mutex guards the list and the flags; a separate one guards the lazily created instance.
 */
#include "engine/base/NotificationCenter.h"

#include <algorithm>

namespace engine {
namespace {
std::mutex instanceMutex;
std::unique_ptr<NotificationCenter> instance;
}  // namespace

// The pointer stays owned here and is valid only until destroyInstance(); a later call creates a
// new, empty center.
NotificationCenter* NotificationCenter::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance) instance = std::make_unique<NotificationCenter>();
    return instance.get();
}

void NotificationCenter::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex);
    instance.reset();
}

// Duplicates are kept: the same target and name added twice is called twice per post, and one
// removeObserver() call removes both.
void NotificationCenter::addObserver(const void* target, const std::string& name, Callback callback) {
    auto observer = std::make_shared<Observer>(Observer{target, name, std::move(callback)});
    std::lock_guard<std::mutex> lock(mutex_);
    observers_.push_back(std::move(observer));
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto match = [&](const std::shared_ptr<Observer>& o) { return o->target == target && o->name == name; };
    // Flags are set before erasing, because remove_if moves the pointers about and the erased ones
    // can no longer be reached from the list.
    for (auto& observer : observers_)
        if (match(observer)) observer->removed = true;
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(), match), observers_.end());
}

int NotificationCenter::removeAllObservers(const void* target) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto match = [&](const std::shared_ptr<Observer>& o) { return o->target == target; };
    int count = 0;
    for (auto& observer : observers_)
        if (match(observer)) {
            observer->removed = true;
            ++count;
        }
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(), match), observers_.end());
    return count;
}

// Takes the lock for the read alone and frees it before the callback, which may itself add or
// remove observers.
bool NotificationCenter::isRemoved(const Observer& observer) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return observer.removed;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    std::vector<std::shared_ptr<Observer>> matching;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Copying pointers fixes the set and order of calls. If A and B match and A removes B, B
        // is still in this copy but its flag is set, so it is skipped.
        for (const auto& observer : observers_)
            if (observer->name == name) matching.push_back(observer);
    }
    // Called without the lock: an observer may add, remove or post.
    for (const auto& observer : matching)
        if (!isRemoved(*observer) && observer->callback) observer->callback(object);
}

// Counts registrations, so one target observing three names counts as three.
size_t NotificationCenter::observerCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return observers_.size();
}

}  // namespace engine
