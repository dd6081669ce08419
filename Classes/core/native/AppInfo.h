#pragma once

#include <ctime>
#include <string>

namespace zv {

// Facts about the device that the game computes itself: the screen size in
// pixels and the time zone.
class AppInfo {
public:
    static AppInfo* getInstance();

    // The frame size of the engine's GL view (the screen in pixels, not the
    // design resolution), each side cut to an integer, e.g. "1080x1920";
    // "0x0" with a log line while the engine has no view.
    std::string getScreenResolution() const;
    // Local offset from UTC in whole hours, east positive, cut toward zero
    // (5 h 30 min east gives 5, 3 h 30 min west gives -3).
    int getTimezone() const;

    static std::string resolutionText(float width, float height);
    // The offset in hours at the given moment, from the local time zone
    // (TZ and the system's zone files).
    static int timezoneAt(std::time_t when);

private:
    AppInfo() = default;
};

}  // namespace zv
