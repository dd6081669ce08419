/*
 * Lets the frame loop sleep until its next frame while pushes from other threads can end the
 * sleep. The observer set in the constructor raises a flag that waitUntil() checks and clears,
 * both under one mutex. dueFor() and cadenceFrom() only compute times for the loop.
 */
#include "desktop/FrameWake.h"

#include "engine/app/Director.h"

#include <algorithm>

namespace desktop {

FrameWake::FrameWake() : mainThread_(std::this_thread::get_id()), shared_(std::make_shared<Shared>()) {
    engine::Director::getInstance()->setMainThreadPushObserver(
        [shared = shared_, mainThread = mainThread_] {
            if (std::this_thread::get_id() == mainThread) return;
            {
                // Setting the flag under the mutex keeps a push from slipping between the waiter's
                // check and its sleep.
                std::lock_guard<std::mutex> lock(shared->mutex);
                shared->workWaiting = true;
            }
            shared->woken.notify_one();
        });
}

FrameWake::~FrameWake() { engine::Director::getInstance()->setMainThreadPushObserver(nullptr); }

void FrameWake::waitUntil(Clock::time_point earliest, Clock::time_point deadline) {
    earliest = std::min(earliest, deadline);
    std::this_thread::sleep_until(earliest);
    std::unique_lock<std::mutex> lock(shared_->mutex);
    // A push during the sleep above has already set the flag, so this returns at once.
    shared_->woken.wait_until(lock, deadline, [this] { return shared_->workWaiting; });
    shared_->workWaiting = false;
}

FrameWake::Clock::time_point FrameWake::dueFor(Clock::time_point last, Clock::time_point onTime) {
    if (engine::Director::getInstance()->waitingMainThreadFunctions() == 0 || earlyTicks_ >= kMostEarlyTicks) {
        earlyTicks_ = 0;
        return onTime;
    }
    ++earlyTicks_;
    return std::min(onTime, last + kShortestFrame);
}

FrameWake::Clock::time_point FrameWake::cadenceFrom(Clock::time_point due, Clock::time_point woken,
                                                   Clock::duration interval) {
    // With a 16 ms interval, a wake 5 ms late still counts from the due time, one 20 ms late from
    // the wake.
    return woken - due > interval ? woken : due;
}

}  // namespace desktop
