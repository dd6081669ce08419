#include "engine/base/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>

namespace engine {
namespace {
std::atomic<bool> virtualMode{false};
std::atomic<uint64_t> virtualStartMicros{0};
// Virtual seconds since the start, kept unrounded so that many short frames
// (1/60 s is not a whole number of microseconds) add up without drift.
std::atomic<double> virtualSeconds{0.0};
}  // namespace

uint64_t Clock::nowMicros() {
    if (virtualMode.load()) {
        return virtualStartMicros.load() + static_cast<uint64_t>(std::llround(virtualSeconds.load() * 1e6));
    }
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(since).count());
}

uint64_t Clock::nowMillis() { return nowMicros() / 1000; }

void Clock::useWallClock() { virtualMode = false; }

void Clock::useVirtualClock(uint64_t startMillis) {
    virtualStartMicros = startMillis * 1000;
    virtualSeconds = 0.0;
    virtualMode = true;
}

bool Clock::isVirtual() { return virtualMode.load(); }

void Clock::advance(double seconds) {
    if (!virtualMode.load() || !(seconds > 0)) return;
    double current = virtualSeconds.load();
    while (!virtualSeconds.compare_exchange_weak(current, current + seconds)) {
    }
}

}  // namespace engine
