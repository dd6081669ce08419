/*
 * Keeps the installed facade in an atomic pointer; the release store and acquire load let another
 * thread see it fully set up.
 */
#include "screens/ZVScreens.h"

#include <atomic>

namespace zv {
namespace {

std::atomic<ZVScreens*> installed{nullptr};

}  // namespace

ZVScreens* ZVScreens::getInstance() { return installed.load(std::memory_order_acquire); }

void ZVScreens::setInstance(ZVScreens* screens) { installed.store(screens, std::memory_order_release); }

}  // namespace zv
