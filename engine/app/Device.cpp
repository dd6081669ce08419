#include "engine/app/Device.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<bool> keepScreenOn{false};
}  // namespace

void Device::setKeepScreenOn(bool keepOn) { keepScreenOn = keepOn; }

bool Device::isKeepScreenOn() { return keepScreenOn.load(); }

}  // namespace engine
