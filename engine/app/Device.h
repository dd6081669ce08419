#pragma once

namespace engine {

// Device calls of the engine. On the desktop they only record what was asked.
class Device {
public:
    static void setKeepScreenOn(bool keepOn);
    static bool isKeepScreenOn();
};

}  // namespace engine
