#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace zv {

// The scenarios' own queue of work for the main thread, apart from the
// engine's: emptying it drops only what scenarios queued, never the engine's
// deliveries (HTTP replies, the native alert's hops). Any thread may push;
// the functions run on the main thread at the next frame in push order, or
// when the engine's main-thread queue is pumped. A function pushed while the
// queue runs waits for the next frame.
//
// A push that finds no run pending hands one run of this queue to the
// engine's main-thread queue. When the engine empties its queue, that run is
// handed over again. A per-frame update of the engine's scheduler, at system
// priority, runs whatever has waited for a whole frame. When the engine is
// reset (its scheduler replaced), the queue is emptied with it.
class ScenarioQueue {
public:
    static ScenarioQueue& getInstance();

    void push(std::function<void()> function);
    // Drops every function still waiting, including the rest of a batch that
    // is running now.
    void clear();
    // Main thread: runs the functions that were waiting when called; returns
    // how many ran.
    size_t run();
    size_t size() const;

    // Main thread: schedules the per-frame update on the engine's scheduler
    // unless it is there.
    void attach();

private:
    struct Entry {
        uint64_t seq;
        std::function<void()> function;
    };
    class Handover;
    class Attachment;

    ScenarioQueue() = default;
    void handOver();
    void onHandoverDropped();
    void onDetached();
    void onFrame();
    size_t runBatch(std::vector<Entry>& batch, uint64_t generation);

    mutable std::mutex mutex_;
    std::vector<Entry> waiting_;
    uint64_t nextSeq_ = 0;
    uint64_t generation_ = 0;  // bumped by clear()
    bool runPending_ = false;
    bool attached_ = false;
    // Entries with a lower number were already waiting at the last frame.
    uint64_t seenAtLastFrame_ = 0;
};

}  // namespace zv
