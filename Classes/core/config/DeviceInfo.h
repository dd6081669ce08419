#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zv {

// The device-information record the session sends to the server: string
// members in the order they were set, written out as one JSON object.
class DeviceInfo {
public:
    using Member = std::pair<std::string, std::string>;

    // Reads the record from the device and the app: device type, app
    // version, device id, device model, OS and its version, screen
    // resolution, time zone and build type, in that order.
    static DeviceInfo collect();

    // Sets a member, keeping its place when it is already there.
    void set(const std::string& key, std::string value);
    // The member's value, "" when absent.
    std::string get(const std::string& key) const;
    bool has(const std::string& key) const;
    bool empty() const { return members_.empty(); }
    const std::vector<Member>& members() const { return members_; }

    // The record as a JSON object, e.g. {"deviceType":"iphone6plus",...}.
    std::string toJson() const;

private:
    std::vector<Member> members_;
};

}  // namespace zv
