/*
 * Shares numbered jobs between the thread that calls run() and the workers started by the
 * constructor. run() publishes the job under mutex_ with a new generation_, wakes the workers and
 * takes jobs itself as slot 0. It returns once finished_ reaches count_, so the job object need
 * only live until then.
 */
#include "engine/renderer/WorkerPool.h"

namespace engine {

WorkerPool::WorkerPool(int threads) {
    for (int slot = 1; slot < threads; ++slot) workers_.emplace_back([this, slot] { work(slot); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

int WorkerPool::takeJobs(int slot) {
    int done = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    while (job_ && next_ < count_) {
        const int index = next_++;
        const std::function<void(int, int)>* job = job_;
        // The index is claimed under the lock, so no two threads get the same one; holding it
        // further would run the jobs one at a time.
        lock.unlock();
        (*job)(index, slot);
        ++done;
        lock.lock();
    }
    finished_ += done;
    return done;
}

void WorkerPool::run(int count, const std::function<void(int index, int slot)>& job) {
    if (count <= 0) return;
    if (workers_.empty() || count == 1) {
        for (int index = 0; index < count; ++index) job(index, 0);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = &job;
        count_ = count;
        next_ = 0;
        finished_ = 0;
        ++generation_;
    }
    wake_.notify_all();
    takeJobs(0);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return finished_ == count_; });
    // A worker that wakes late finds no job and goes back to waiting.
    job_ = nullptr;
}

void WorkerPool::work(int slot) {
    uint64_t seen = 0;
    while (true) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
        }
        if (takeJobs(slot) > 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (finished_ == count_) done_.notify_one();
        }
    }
}

}  // namespace engine
