#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace desktop {

// The frame loop's wait between frames, cut short when another thread hands
// work to the main thread (a reply, a socket message): its frame then comes
// at once instead of up to one interval later. Work the main thread queues
// for itself does not end a wait; the loop asks dueFor() when its next frame
// is due instead, so that a next tick a frame left behind comes soon.
class FrameWake {
public:
    using Clock = std::chrono::steady_clock;
    // Frames started early keep at least this much apart.
    static constexpr std::chrono::milliseconds kShortestFrame{1};

    FrameWake();
    ~FrameWake();
    FrameWake(const FrameWake&) = delete;
    FrameWake& operator=(const FrameWake&) = delete;

    // Until `deadline`, or until work comes from another thread (but not
    // before `earliest`).
    void waitUntil(Clock::time_point earliest, Clock::time_point deadline);

    // Frames in a row that queued work may bring forward; a chain of ticks
    // that never ends then still leaves the frames on time in between.
    static constexpr int kMostEarlyTicks = 4;

    // When the frame after the one begun at `last` is due: on time, or the
    // shortest frame after it while work waits for the main thread (the
    // next tick of a start-up step, say), at most kMostEarlyTicks in a row.
    Clock::time_point dueFor(Clock::time_point last, Clock::time_point onTime);

    // What the interval of the frame after one due at `due` and woken at
    // `woken` counts from: its due time, so that wake latencies do not add
    // up frame after frame; its wake when it came more than an interval
    // late, so that the loop does not catch up with a burst of frames.
    static Clock::time_point cadenceFrom(Clock::time_point due, Clock::time_point woken, Clock::duration interval);

private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable woken;
        bool workWaiting = false;
    };

    const std::thread::id mainThread_;
    int earlyTicks_ = 0;
    // Shared with the observer, which a thread may still be running when
    // the wake goes.
    std::shared_ptr<Shared> shared_;
};

}  // namespace desktop
