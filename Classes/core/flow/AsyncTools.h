#pragma once

#include "core/flow/Callback.h"

#include <cstdint>

namespace zv {

// Joins: one Callback handed to several operations that calls the caller's
// own Callback once, with null, when enough of them have answered. The
// argument a join is called with is ignored. Joins are built and called on
// the main thread.
class AsyncTools {
public:
    // `cb` on the n-th call; never when n is below 1. Later calls do nothing.
    static Callback createWaitCallback(const Callback& cb, int32_t n);
    // `cb` on the first call, whatever n is; later calls do nothing.
    static Callback createAtLeastOneCallback(const Callback& cb, int32_t n);
    // `cb` once both the n-th call has come and `seconds` have passed since
    // this call, on the thread of whichever comes last. Schedules an engine
    // timer of its own, so it is called on the main thread.
    static Callback createTimerWaitCallback(const Callback& cb, float seconds, int32_t n);
};

}  // namespace zv
