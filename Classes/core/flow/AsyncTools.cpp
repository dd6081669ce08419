#include "core/flow/AsyncTools.h"

#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"

#include <memory>
#include <mutex>
#include <utility>

namespace zv {
namespace {

// What every copy of one join's Callback shares. The caller's Callback is
// let go once the join has finished, with whatever it holds.
struct CountJoin {
    CountJoin(const Callback& cb, int32_t n) : cb(cb), n(n) {}
    Callback cb;
    int32_t n;
    int32_t count = 0;
};

// Both halves of a timer wait join: the timer and the count.
struct TimerWaitJoin {
    explicit TimerWaitJoin(const Callback& cb) : cb(cb) {}
    std::mutex mutex;
    int32_t timerDone = 0;
    int32_t countDone = 0;
    Callback cb;

    // Marks one half done; the caller's callback runs when both are, after
    // the lock is released, so that it may use the join without a deadlock.
    void done(int32_t TimerWaitJoin::*half) {
        Callback ready;
        {
            std::lock_guard<std::mutex> lock(mutex);
            this->*half = 1;
            if (timerDone == 1 && countDone == 1) ready = std::exchange(cb, nullptr);
        }
        if (ready) ready(nullptr);
    }
};

}  // namespace

Callback AsyncTools::createWaitCallback(const Callback& cb, int32_t n) {
    auto join = std::make_shared<CountJoin>(cb, n);
    return [join](void*) {
        if (join->count >= join->n) return;  // finished, or n below 1
        if (++join->count < join->n) return;
        Callback done = std::exchange(join->cb, nullptr);
        if (done) done(nullptr);
    };
}

Callback AsyncTools::createAtLeastOneCallback(const Callback& cb, int32_t n) {
    auto join = std::make_shared<CountJoin>(cb, n);
    return [join](void*) {
        if (join->count > 0 && join->count >= join->n) return;
        ++join->count;
        if (join->count == 1) {
            Callback done = std::exchange(join->cb, nullptr);
            if (done) done(nullptr);
        }
    };
}

Callback AsyncTools::createTimerWaitCallback(const Callback& cb, float seconds, int32_t n) {
    auto join = std::make_shared<TimerWaitJoin>(cb);
    // Owned by this join's own state, so joins never replace each other's
    // timers; the timer keeps the state until it has fired.
    engine::Director::getInstance()->getScheduler()->schedule(
        [join](float) { join->done(&TimerWaitJoin::timerDone); }, join.get(), 0.0f, 0u, seconds, false,
        "AsyncTools::createTimerWaitCallback");
    return createWaitCallback([join](void*) { join->done(&TimerWaitJoin::countDone); }, n);
}

}  // namespace zv
