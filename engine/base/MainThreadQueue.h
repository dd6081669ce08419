#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

// Functions handed to the main thread. Any thread may push; the frame loop
// runs the functions waiting at the start of a frame, in push order, whoever
// pushed them. A function pushed while the queue runs waits for the
// following frame.
//
// A function may carry an owner tag (the address of an object that stands
// for one kind of work, the same for the whole run), so that clear(owner)
// drops that work and spares the rest of the queue.
class MainThreadQueue {
public:
    void push(std::function<void()> function, const void* owner = nullptr);
    // Called after every push, on the pushing thread and outside the queue's
    // lock (a frame loop may wake for work); null: none.
    void setPushObserver(std::function<void()> observer);
    // Drops every function still waiting, including the rest of a batch
    // that is running now.
    void clear();
    // The same for the functions pushed with `owner` only.
    void clear(const void* owner);
    // Runs the functions that were waiting when called; returns how many ran.
    size_t run();
    size_t size() const;

private:
    struct Entry {
        uint64_t number;
        const void* owner;
        std::function<void()> function;
    };

    bool droppedLocked(const Entry& entry) const;

    mutable std::mutex mutex_;
    std::vector<Entry> waiting_;
    uint64_t nextNumber_ = 0;
    // Entries numbered below these were dropped by clear() / clear(owner);
    // checked for the rest of a batch that is running.
    uint64_t clearedBelow_ = 0;
    std::vector<std::pair<const void*, uint64_t>> ownerClearedBelow_;
    std::shared_ptr<const std::function<void()>> observer_;
};

}  // namespace engine
