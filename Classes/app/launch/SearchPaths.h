#pragma once

#include <string>
#include <vector>

namespace zv {

// The resource search paths of a device type, the device's own folder first.
class SearchPaths {
public:
    static std::vector<std::string> forDevice(const std::string& deviceType);
};

}  // namespace zv
