#pragma once

#include <cstdint>
#include <string>

namespace zv {

// One span of foreground time, kept in "activity-log-<id>.plist" in the
// writable folder until the server has been told about it. Times are
// milliseconds since the epoch; 0 means not begun or not ended.
class ActivityLog {
public:
    ActivityLog() = default;

    // The span file of an id.
    static std::string fileName(const std::string& id);

    void clear();
    // Stamps the begin or the end with the current time and saves the span.
    void logActivityBegin();
    // The begin stamped with a time taken earlier.
    void logActivityBegin(uint64_t timestamp);
    void logActivityEnd();
    // Replaces the span file and lists the id in the index.
    void saveToDisk() const;
    // Reads the span file of the id; a missing file reads as all zeros.
    void loadFromDisk();

    void setId(int id) { id_ = id; }
    int getId() const { return id_; }
    uint64_t getActivityBeginTimestamp() const { return activityBeginTimestamp_; }
    uint64_t getActivityEndTimestamp() const { return activityEndTimestamp_; }

private:
    int32_t id_ = 0;
    uint64_t activityBeginTimestamp_ = 0;
    uint64_t activityEndTimestamp_ = 0;
};

}  // namespace zv
