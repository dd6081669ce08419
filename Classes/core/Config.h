#pragma once

#include "core/DeviceInfo.h"

#include <string>

namespace zv {

// The game's configuration: fixed values and the facts the launch learns
// about the device. One instance, made on first use.
class Config {
public:
    static Config* getInstance();

    const std::string& getDeviceType() const { return deviceType_; }
    void setDeviceType(const std::string& type) { deviceType_ = type; }

    // Whether the server address in use is the default one; analytics are
    // sent only then. Set at launch.
    bool isDefaultServer = true;
    // The device-information record, filled at launch and sent with the session.
    DeviceInfo deviceInfo;

private:
    Config() = default;

    std::string deviceType_;
};

}  // namespace zv
