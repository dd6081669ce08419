#pragma once

#include "account/activity/ActivityLog.h"

#include "engine/base/Value.h"

#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace zv {

// The stored foreground spans: the span open now and the index
// "activity-logs.plist", which lists the stored spans under "logIds" and
// hands out ids from "lastId" (1, 2, 3, ... across runs, never reused).
// Main thread; the span files and the index each have a lock, taken in that
// order. A span begun in the background writes its files on a thread of its
// own; every other call waits for those writes first.
class ActivityLogs {
public:
    static constexpr const char* kIndexFileName = "activity-logs.plist";

    static ActivityLogs* getInstance();
    // The lock of the span files, taken before the index lock.
    static std::mutex& fileMutex();
    static std::mutex& indexMutex();
    // Forgets the span open now, as a restart of the process does.
    static void resetForTests();

    ActivityLog* getCurrentActivityLog();
    // A new span with a fresh id, not begun yet.
    void resetCurrentActivityLog();
    // A new span with a fresh id, begun now, its files written in the
    // background: a slow disk does not hold up the caller.
    void beginNewActivityLogInBackground();
    // Until the writes of a span begun in the background are on the disk.
    void waitForWrites();
    int getNewId();

    void addStoredActivityLogId(int id);
    // Only the index entry: the span file stays.
    void removeStoredActivityLogId(int id);
    engine::ValueMap readActivityLogsDataSafely();

    // Every listed span, the current one included.
    void getAllActivityLogs(std::vector<ActivityLog>& out);
    // The spans to send: every listed span but the current one that has both
    // a begin and an end.
    void getAllOldActivityLogs(std::vector<ActivityLog>& out);
    // The same, and in `oldKeys` the index keys of every span but the
    // current one, sendable or not: what a server answer may delete.
    void getAllOldActivityLogs(std::vector<ActivityLog>& out, std::vector<std::string>& oldKeys);
    // Deletes every span but the current one.
    void removeOldActivityLogs();
    // Deletes the spans of these index keys, never the current one: spans
    // that became old after the keys were taken stay for the next check.
    void removeActivityLogs(const std::vector<std::string>& keys);

private:
    ActivityLogs() = default;
    ~ActivityLogs();

    std::vector<std::string> listedKeys(const engine::ValueMap& index) const;
    void removeKeys(const std::vector<std::string>* keys);

    ActivityLog currentActivityLog;
    std::mutex writesMutex;
    std::future<void> writes;
};

}  // namespace zv
