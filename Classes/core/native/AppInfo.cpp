#include "core/native/AppInfo.h"

#include "core/log/ZVLog.h"
#include "engine/app/Director.h"
#include "engine/app/GLView.h"

#include <climits>
#include <cmath>

namespace zv {
namespace {

// Cut toward zero; a size no int can hold (or not a number) gives 0.
int truncated(float value) {
    if (!std::isfinite(value) || value >= static_cast<float>(INT_MAX) || value <= static_cast<float>(INT_MIN))
        return 0;
    return static_cast<int>(value);
}

}  // namespace

AppInfo* AppInfo::getInstance() {
    static AppInfo instance;
    return &instance;
}

std::string AppInfo::getScreenResolution() const {
    const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) {
        ZV_LOG("--- screen resolution: the engine has no GL view yet");
        return resolutionText(0, 0);
    }
    const engine::Size& frame = view->getFrameSize();
    return resolutionText(frame.width, frame.height);
}

int AppInfo::getTimezone() const { return timezoneAt(std::time(nullptr)); }

std::string AppInfo::resolutionText(float width, float height) {
    return std::to_string(truncated(width)) + "x" + std::to_string(truncated(height));
}

int AppInfo::timezoneAt(std::time_t when) {
    // The offset of local time itself: the time-of-day call's zone answer is
    // always 0 on this system.
    std::tm local{};
    if (!localtime_r(&when, &local)) return 0;
    const long minutesWest = -local.tm_gmtoff / 60;
    return static_cast<int>(minutesWest / -60);
}

}  // namespace zv
