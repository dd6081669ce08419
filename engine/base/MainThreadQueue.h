#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Functions handed to the main thread. Any thread may push; the frame loop
// runs the functions waiting at the start of a frame, in push order. A
// function pushed while the queue runs waits for the following frame.
class MainThreadQueue {
public:
    void push(std::function<void()> function);
    // Drops every function still waiting, including the rest of a batch
    // that is running now.
    void clear();
    // Runs the functions that were waiting when called; returns how many ran.
    size_t run();
    size_t size() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> waiting_;
    uint64_t generation_ = 0;  // bumped by clear(), guarded by mutex_
};

}  // namespace engine
