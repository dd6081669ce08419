#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace zv {

// Where the publisher of a blocking event waits for its reply.
struct Barrier {
    std::mutex mutex;
    std::condition_variable condition;
    std::atomic<bool> done{false};
};

}  // namespace zv
