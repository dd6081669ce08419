#pragma once

#include <ctime>
#include <string>

namespace zv {

// Facts about the device that the game computes itself: the screen size in
// pixels and the time zone.
class AppInfo {
public:
    static AppInfo* getInstance();

    // The frame size in pixels, each side cut to an integer, e.g. "1080x1920".
    std::string getScreenResolution() const;
    // Local offset from UTC in whole hours, east positive, cut toward zero
    // (5 h 30 min east gives 5, 3 h 30 min west gives -3).
    int getTimezone() const;

    // The frame size of the view the game draws into, given by the host
    // that made the view; 0 x 0 until then.
    void setFrameSize(float width, float height);

    static std::string resolutionText(float width, float height);
    // The offset in hours at the given moment, from the local time zone
    // (TZ and the system's zone files).
    static int timezoneAt(std::time_t when);

private:
    AppInfo() = default;

    float frameWidth_ = 0.0f;
    float frameHeight_ = 0.0f;
};

}  // namespace zv
