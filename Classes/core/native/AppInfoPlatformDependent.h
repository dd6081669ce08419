#pragma once

#include <string>

// App and device facts answered by the app-information class of the Java
// part. A getter whose method is missing or fails returns "not found: "
// followed by that class's path, which then travels like any other value.
class AppInfoPlatformDependent {
public:
    static std::string getAppVersion();
    // Always "android": the server expects it whatever the Java part says.
    static std::string getOS();
    static std::string getOSVersion();
    // The device model.
    static std::string getDeviceRealType();
    static std::string getDeviceID();
};
