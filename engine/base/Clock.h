#pragma once

#include <cstdint>

namespace engine {

// The one engine clock. The host runs it on the wall clock; tests switch it
// to virtual time, which starts at a fixed epoch and moves only when the
// frame loop is stepped, so every timing repeats exactly.
class Clock {
public:
    // Fixed start of virtual time: 2020-01-01T00:00:00Z.
    static constexpr uint64_t kVirtualEpochMillis = 1577836800000ULL;

    // Milliseconds since the Unix epoch.
    static uint64_t nowMillis();
    // Microseconds since the Unix epoch.
    static uint64_t nowMicros();

    static void useWallClock();
    static void useVirtualClock(uint64_t startMillis = kVirtualEpochMillis);
    static bool isVirtual();
    // Moves virtual time forward; ignored on the wall clock.
    static void advance(double seconds);
};

}  // namespace engine
