/*
 * Collects functions from any thread and runs them in batches on the thread that calls run(). Each
 * entry gets a rising number; clearing both empties the waiting list and stores a number mark,
 * which run() checks before each call so that entries already taken into its batch are dropped
 * too. User functions and the push observer are called outside the mutex, so they may use the
 * queue.
 */
#include "engine/base/MainThreadQueue.h"

#include <algorithm>

namespace engine {

void MainThreadQueue::push(std::function<void()> function, const void* owner) {
    // An empty function takes no number and does not wake the observer.
    if (!function) return;
    std::shared_ptr<const std::function<void()>> observer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_.push_back({nextNumber_++, owner, std::move(function)});
        // The shared copy keeps the observer alive through the call even if another thread
        // replaces it meanwhile.
        observer = observer_;
    }
    if (observer) (*observer)();
}

void MainThreadQueue::setPushObserver(std::function<void()> observer) {
    std::lock_guard<std::mutex> lock(mutex_);
    observer_ = observer ? std::make_shared<const std::function<void()>>(std::move(observer)) : nullptr;
}

void MainThreadQueue::clear() {
    std::vector<Entry> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dropped.swap(waiting_);
        // If a batch holds entries 0 to 4 and entry 1 clears, the mark becomes 5: entries 2 to 4
        // are skipped, while the next push gets number 5 and runs.
        clearedBelow_ = nextNumber_;
    }
    // Destroyed outside the lock: captured objects may push from their destructors.
}

void MainThreadQueue::clear(const void* owner) {
    std::vector<Entry> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Stable, so the entries that stay keep their push order.
        auto kept = std::stable_partition(waiting_.begin(), waiting_.end(),
                                          [owner](const Entry& entry) { return entry.owner != owner; });
        dropped.assign(std::make_move_iterator(kept), std::make_move_iterator(waiting_.end()));
        waiting_.erase(kept, waiting_.end());
        auto mark = std::find_if(ownerClearedBelow_.begin(), ownerClearedBelow_.end(),
                                 [owner](const auto& entry) { return entry.first == owner; });
        // Each owner has one mark, raised on later clears, so the list grows only with the number
        // of distinct owners cleared.
        if (mark == ownerClearedBelow_.end()) {
            ownerClearedBelow_.emplace_back(owner, nextNumber_);
        } else {
            mark->second = nextNumber_;
        }
    }
}

bool MainThreadQueue::droppedLocked(const Entry& entry) const {
    if (entry.number < clearedBelow_) return true;
    if (!entry.owner) return false;
    for (const auto& mark : ownerClearedBelow_)
        if (mark.first == entry.owner) return entry.number < mark.second;
    return false;
}

size_t MainThreadQueue::run() {
    std::vector<Entry> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Leaves the waiting list empty, so functions pushed from now on wait for the next run.
        batch.swap(waiting_);
    }
    size_t ran = 0;
    for (Entry& entry : batch) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (droppedLocked(entry)) continue;  // cleared by an earlier function of this batch
        }
        // Moved to a local so that whatever it captured is destroyed right after its call, before
        // the next entry runs.
        std::function<void()> function = std::move(entry.function);
        function();
        ++ran;
    }
    return ran;
}

size_t MainThreadQueue::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return waiting_.size();
}

}  // namespace engine
