#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// A few threads that share out numbered jobs with the calling thread: run()
// hands out 0 … count-1 one at a time, the caller taking its share, and
// returns when every job is done. One run at a time, from one thread.
class WorkerPool {
public:
    // `threads` drawing threads in all, the caller included (1: no thread of
    // its own, everything runs on the caller).
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int threads() const { return static_cast<int>(workers_.size()) + 1; }
    // `job(index, slot)`: `slot` (0 … threads()-1) is the running thread's
    // own, for state that must not be shared; 0 is the caller's.
    void run(int count, const std::function<void(int index, int slot)>& job);

private:
    void work(int slot);
    // Takes jobs until none is left; the number done.
    int takeJobs(int slot);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(int, int)>* job_ = nullptr;
    int count_ = 0;
    int next_ = 0;
    int finished_ = 0;
    uint64_t generation_ = 0;
    bool stopping_ = false;
};

}  // namespace engine
