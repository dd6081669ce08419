#include "engine/base/MainThreadQueue.h"

namespace engine {

void MainThreadQueue::push(std::function<void()> function) {
    if (!function) return;
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_.push_back(std::move(function));
}

void MainThreadQueue::clear() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dropped.swap(waiting_);
        ++generation_;
    }
    // Destroyed outside the lock: captured objects may push from their destructors.
}

size_t MainThreadQueue::run() {
    std::vector<std::function<void()>> batch;
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(waiting_);
        generation = generation_;
    }
    size_t ran = 0;
    for (auto& function : batch) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (generation_ != generation) break;  // cleared by an earlier function of this batch
        }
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
