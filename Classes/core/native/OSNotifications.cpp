/*
 * Keeps the badge number in one atomic, so threads may set and read it concurrently.
 */
#include "core/native/OSNotifications.h"

#include <atomic>

namespace zv {

namespace {
std::atomic<unsigned long> badge{0};
}

void OSNotifications::setIconBadgeNumber(unsigned long number) { badge.store(number); }

unsigned long OSNotifications::getIconBadgeNumber() { return badge.load(); }

}  // namespace zv
