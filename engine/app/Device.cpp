/*
 * Keeps the screen settings in process-wide atomics, so threads can read and set them without a
 * lock; setting one changes the stored value and nothing else.
 */
#include "engine/app/Device.h"

#include "engine/base/Log.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<bool> keepScreenOn{false};
std::atomic<int> dotsPerInch{Device::kDefaultDPI};
}  // namespace

void Device::setKeepScreenOn(bool keepOn) { keepScreenOn = keepOn; }

bool Device::isKeepScreenOn() { return keepScreenOn.load(); }

int Device::getDPI() { return dotsPerInch.load(); }

void Device::setDPI(int dpi) {
    if (dpi <= 0) {
        log("Device: %d dots per inch refused", dpi);
        return;
    }
    dotsPerInch = dpi;
}

}  // namespace engine
