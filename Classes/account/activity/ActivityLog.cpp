/*
 * Stamps the begin and the end of one span and carries it to disk and back as a map of decimal
 * strings. Each stamp rewrites the whole span file and then lists the id in the index kept by
 * ActivityLogs. The id has to be set before a save or a load, as it names the file. Reads and
 * writes run under the span-file lock that ActivityLogs owns.
 */
#include "account/activity/ActivityLog.h"

#include "account/activity/ActivityLogs.h"
#include "core/Lib.h"
#include "core/config/Files.h"

#include <mutex>

namespace zv {

namespace {

// Times are never negative; damaged text reads as "not stamped".
uint64_t readTime(const engine::ValueMap& map, const char* key) {
    auto found = map.find(key);
    if (found == map.end()) return 0;
    // Parsed as signed, so a stored "-5" gives 0; cast straight to unsigned it would be a huge
    // time.
    const long long value = zv::stoll(found->second.asString());
    return value > 0 ? static_cast<uint64_t>(value) : 0;
}

}  // namespace

std::string ActivityLog::fileName(const std::string& id) { return "activity-log-" + id + ".plist"; }

void ActivityLog::clear() {
    id_ = 0;
    activityBeginTimestamp_ = 0;
    activityEndTimestamp_ = 0;
}

void ActivityLog::logActivityBegin() { logActivityBegin(Lib::getTimestampInMillis()); }

void ActivityLog::logActivityBegin(uint64_t timestamp) {
    activityBeginTimestamp_ = timestamp;
    saveToDisk();
}

void ActivityLog::logActivityEnd() {
    activityEndTimestamp_ = Lib::getTimestampInMillis();
    saveToDisk();
}

void ActivityLog::saveToDisk() const {
    engine::ValueMap map;
    map["id"] = engine::Value(to_string(id_));
    map["activityBeginTimestamp"] = engine::Value(to_string(static_cast<unsigned long long>(activityBeginTimestamp_)));
    map["activityEndTimestamp"] = engine::Value(to_string(static_cast<unsigned long long>(activityEndTimestamp_)));
    std::lock_guard<std::mutex> lock(ActivityLogs::fileMutex());
    Files::getInstance()->writeValueMapToFile(map, fileName(to_string(id_)));
    // Still under the file lock: the call takes the index lock inside, which keeps the order file,
    // then index.
    ActivityLogs::getInstance()->addStoredActivityLogId(id_);
}

void ActivityLog::loadFromDisk() {
    engine::ValueMap map;
    {
        std::lock_guard<std::mutex> lock(ActivityLogs::fileMutex());
        map = Files::getInstance()->readValueMapFromFile(fileName(to_string(id_)));
    }
    auto id = map.find("id");
    // The id in the file replaces the one that named it, so after a missing file the span's id is
    // 0, whatever setId gave.
    id_ = id == map.end() ? 0 : zv::stoi(id->second.asString());
    activityBeginTimestamp_ = readTime(map, "activityBeginTimestamp");
    activityEndTimestamp_ = readTime(map, "activityEndTimestamp");
}

}  // namespace zv
