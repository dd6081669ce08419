/*
 * Gives the time in microseconds from the system clock or from a counter that only advance()
 * moves.
 */
#include "engine/Clock.h"

#include <atomic>
#include <chrono>

namespace engine {
namespace {
std::atomic<bool> virtualMode{false};
std::atomic<uint64_t> virtualMicros{0};
}  // namespace

uint64_t Clock::nowMicros() {
    if (virtualMode.load()) return virtualMicros.load();
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(since).count());
}

uint64_t Clock::nowMillis() { return nowMicros() / 1000; }

void Clock::useWallClock() { virtualMode = false; }

void Clock::useVirtualClock(uint64_t startMillis) {
    // Set before the mode, so a reader that sees virtual mode finds the new start.
    virtualMicros = startMillis * 1000;
    virtualMode = true;
}

bool Clock::isVirtual() { return virtualMode.load(); }

void Clock::advance(double seconds) {
    if (!virtualMode.load() || seconds <= 0) return;
    // Rounded: 1/60 s adds 16667, so 60 frames add 1000020.
    virtualMicros.fetch_add(static_cast<uint64_t>(seconds * 1e6 + 0.5));
}

}  // namespace engine
