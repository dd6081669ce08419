/*
 * Gathers facts about the device and the app into a list of string pairs and writes the list out
 * as one JSON object. collect() fills a fresh record through set(), so the order of its calls is
 * the order of the members in toJson(). Lookups scan the list for an exact key; set() keeps each
 * key unique, and the JSON object relies on that.
 */
#include "core/config/DeviceInfo.h"

#include "core/native/AppInfo.h"
#include "core/native/AppInfoPlatformDependent.h"
#include "core/config/Config.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>

namespace zv {

DeviceInfo DeviceInfo::collect() {
    DeviceInfo record;
    record.set("deviceType", Config::getInstance()->getDeviceType());
    record.set("appVersion", AppInfoPlatformDependent::getAppVersion());
    record.set("deviceId", AppInfoPlatformDependent::getDeviceID());
    record.set("deviceRealType", AppInfoPlatformDependent::getDeviceRealType());
    record.set("OS", AppInfoPlatformDependent::getOS());
    record.set("OSVersion", AppInfoPlatformDependent::getOSVersion());
    record.set("screenResolution", AppInfo::getInstance()->getScreenResolution());
    // Members are strings, so the time zone number is converted and stands quoted in the JSON.
    record.set("timeZone", std::to_string(AppInfo::getInstance()->getTimezone()));
    record.set("buildType", "release");
    return record;
}

void DeviceInfo::set(const std::string& key, std::string value) {
    auto it = std::find_if(members_.begin(), members_.end(),
                           [&](const Member& member) { return member.first == key; });
    if (it != members_.end()) {
        // Only the value changes, not the place: setting "OS" again still leaves it before
        // "OSVersion".
        it->second = std::move(value);
    } else {
        members_.emplace_back(key, std::move(value));
    }
}

std::string DeviceInfo::get(const std::string& key) const {
    for (const Member& member : members_)
        if (member.first == key) return member.second;
    // An absent member and one set to "" look the same here; has() tells them apart.
    return std::string();
}

bool DeviceInfo::has(const std::string& key) const {
    return std::any_of(members_.begin(), members_.end(),
                       [&](const Member& member) { return member.first == key; });
}

std::string DeviceInfo::toJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const Member& member : members_) {
        // With explicit lengths, text holding a zero byte is written whole, not cut at that byte.
        writer.Key(member.first.c_str(), static_cast<rapidjson::SizeType>(member.first.size()));
        writer.String(member.second.c_str(), static_cast<rapidjson::SizeType>(member.second.size()));
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace zv
