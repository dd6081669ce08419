#pragma once

#include <cstdint>

namespace zv {

// The next number of the process-wide counter shared by events and
// subscriptions; the first number of a run is 1. Any thread.
int64_t getUniqueId();

// Puts the counter back to its start so that a test sees the numbers of a
// fresh run. Never called by the game.
void resetUniqueIdForTesting();

}  // namespace zv
