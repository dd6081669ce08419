#pragma once

#include "core/DeviceInfo.h"

#include <cstdint>
#include <string>

namespace zv {

// The game's configuration: fixed values and the facts the launch learns
// about the device. One instance, made on first use.
class Config {
public:
    static Config* getInstance();

    const std::string& getDeviceType() const { return deviceType_; }
    void setDeviceType(const std::string& type) { deviceType_ = type; }

    // HTTP time-outs in seconds, given to the HTTP client at launch: to
    // connect, and for a whole transfer.
    int32_t connectTimeout = 10;
    int32_t readTimeout = 20;
    // Tries of a server call or a batch download, the first one included.
    int32_t requestTries = 5;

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
