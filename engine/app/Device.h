#pragma once

namespace engine {

// Device calls of the engine. On the desktop they only record what was asked.
class Device {
public:
    static constexpr int kDefaultDPI = 160;

    static void setKeepScreenOn(bool keepOn);
    static bool isKeepScreenOn();

    // Dots per inch of the screen: kDefaultDPI unless the host (or a test)
    // sets another; a value of 0 or less is refused with a log line.
    static int getDPI();
    static void setDPI(int dpi);
};

}  // namespace engine
