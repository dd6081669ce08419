/*
 * Hands out span ids, keeps the index of stored spans and reads or deletes them by loading the
 * index, changing the map and writing it back under the index lock. A new span takes its id from
 * the index first; its begin stamp then saves the span file and lists the id. When this runs on a
 * background thread, calls that touch the current span or the index go through waitForWrites
 * first. Old spans are collected together with their keys, and those keys can later choose what is
 * deleted.
 */
#include "account/activity/ActivityLogs.h"

#include "core/Lib.h"
#include "core/config/Files.h"
#include "core/log/ZVLog.h"

#include <algorithm>
#include <climits>
#include <system_error>
#include <utility>

namespace zv {

namespace {

const char* const kLastId = "lastId";
const char* const kLogIds = "logIds";

// Only a plain decimal id names a span file: a damaged index must not point
// the deletion at another file.
bool isPlainId(const std::string& key) {
    // Ten digits hold the largest 32-bit int, 2147483647. A key such as "../x" or "-1" fails on
    // its characters.
    return !key.empty() && key.size() <= 10 && std::all_of(key.begin(), key.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
}

Files* files() { return Files::getInstance(); }

// Set on the thread writing a span begun in the background: its own calls
// do not wait for themselves.
thread_local bool writingInBackground = false;

}  // namespace

ActivityLogs* ActivityLogs::getInstance() {
    static ActivityLogs instance;
    return &instance;
}

std::mutex& ActivityLogs::fileMutex() {
    static std::mutex mutex;
    return mutex;
}

std::mutex& ActivityLogs::indexMutex() {
    static std::mutex mutex;
    return mutex;
}

void ActivityLogs::resetForTests() {
    // The background thread writes to the current span, so it has to finish before the span is
    // cleared.
    getInstance()->waitForWrites();
    getInstance()->currentActivityLog.clear();
}

// The last writes reach the disk before the process ends.
ActivityLogs::~ActivityLogs() { waitForWrites(); }

ActivityLog* ActivityLogs::getCurrentActivityLog() {
    waitForWrites();
    // The address of the one member that each new span reuses: a pointer held across a reset shows
    // the newer span.
    return &currentActivityLog;
}

void ActivityLogs::waitForWrites() {
    // On the writing thread a wait would block on its own end. The return comes before the lock
    // because the fallback in beginNewActivityLogInBackground runs the work with writesMutex
    // already held.
    if (writingInBackground) return;
    std::future<void> pending;
    {
        std::lock_guard<std::mutex> lock(writesMutex);
        // Moved out under the lock but waited for outside it, so a slow write does not keep
        // writesMutex locked.
        pending = std::move(writes);
    }
    // The future is empty when no background span was begun or its writes were already waited for,
    // and waiting on an empty one is undefined. Unlike get(), wait() does not rethrow what the
    // work threw.
    if (pending.valid()) pending.wait();
}

void ActivityLogs::beginNewActivityLogInBackground() {
    // Taken before the wait for earlier writes, so the time they need does not shift the begin.
    const uint64_t begin = Lib::getTimestampInMillis();
    auto work = [this, begin] {
        writingInBackground = true;
        resetCurrentActivityLog();
        currentActivityLog.logActivityBegin(begin);
        writingInBackground = false;
    };
    // Has to come before the lock below, since waitForWrites locks writesMutex itself.
    waitForWrites();
    std::lock_guard<std::mutex> lock(writesMutex);
    try {
        writes = std::async(std::launch::async, work);
    } catch (const std::system_error& error) {
        ZV_LOG("ActivityLogs: no thread for the span's writes (%s); written now", error.what());
        work();
    }
}

void ActivityLogs::resetCurrentActivityLog() {
    waitForWrites();
    currentActivityLog.clear();
    // The id is used up in the index file at once, so a span dropped before its first save leaves
    // a gap in the ids.
    currentActivityLog.setId(getNewId());
}

int ActivityLogs::getNewId() {
    waitForWrites();
    std::lock_guard<std::mutex> lock(indexMutex());
    engine::ValueMap index = files()->readValueMapFromFile(kIndexFileName);
    auto last = index.find(kLastId);
    int id = last == index.end() ? 1 : last->second.asInt();
    // 0 marks a span without an id; a damaged "lastId" starts again at 1.
    if (id < 1 || id == INT_MAX) id = 1;
    // The index stores the next id, not the one handed out: with "lastId" 7 the caller gets 7 and
    // 8 is written. The INT_MAX check above keeps the addition from overflowing.
    index[kLastId] = engine::Value(id + 1);
    files()->writeValueMapToFile(index, kIndexFileName);
    return id;
}

void ActivityLogs::addStoredActivityLogId(int id) {
    waitForWrites();
    std::lock_guard<std::mutex> lock(indexMutex());
    engine::ValueMap index = files()->readValueMapFromFile(kIndexFileName);
    // operator[] adds an empty value when the key is missing; the type check then turns that, or a
    // damaged entry, into an empty map. Ids are the map's keys, so saving span 7 twice leaves one
    // entry "7".
    engine::Value& ids = index[kLogIds];
    if (ids.getType() != engine::Value::Type::MAP) ids = engine::Value(engine::ValueMap());
    ids.asValueMap()[to_string(id)] = engine::Value(to_string(id));
    files()->writeValueMapToFile(index, kIndexFileName);
}

void ActivityLogs::removeStoredActivityLogId(int id) {
    waitForWrites();
    std::lock_guard<std::mutex> lock(indexMutex());
    engine::ValueMap index = files()->readValueMapFromFile(kIndexFileName);
    auto ids = index.find(kLogIds);
    if (ids == index.end() || ids->second.getType() != engine::Value::Type::MAP) return;
    ids->second.asValueMap().erase(to_string(id));
    files()->writeValueMapToFile(index, kIndexFileName);
}

engine::ValueMap ActivityLogs::readActivityLogsDataSafely() {
    waitForWrites();
    std::lock_guard<std::mutex> lock(indexMutex());
    return files()->readValueMapFromFile(kIndexFileName);
}

std::vector<std::string> ActivityLogs::listedKeys(const engine::ValueMap& index) const {
    std::vector<std::string> keys;
    auto ids = index.find(kLogIds);
    if (ids == index.end() || ids->second.getType() != engine::Value::Type::MAP) return keys;
    for (const auto& entry : ids->second.asValueMap()) keys.push_back(entry.first);
    return keys;
}

void ActivityLogs::getAllActivityLogs(std::vector<ActivityLog>& out) {
    // The keys are copied and the index lock is released before loadFromDisk takes the file lock.
    // Holding it here would reverse the order used by saveToDisk and could deadlock.
    for (const std::string& key : listedKeys(readActivityLogsDataSafely())) {
        ActivityLog log;
        log.setId(zv::stoi(key));
        log.loadFromDisk();
        out.push_back(log);
    }
}

void ActivityLogs::getAllOldActivityLogs(std::vector<ActivityLog>& out) {
    std::vector<std::string> keys;
    getAllOldActivityLogs(out, keys);
}

void ActivityLogs::getAllOldActivityLogs(std::vector<ActivityLog>& out, std::vector<std::string>& oldKeys) {
    waitForWrites();
    const int current = currentActivityLog.getId();
    for (const std::string& key : listedKeys(readActivityLogsDataSafely())) {
        if (key == to_string(current)) continue;
        // Recorded before the checks below, so unfinished spans and damaged keys can be cleared
        // away too, though they are not sent.
        oldKeys.push_back(key);
        const int id = zv::stoi(key);
        // Catches another spelling of the current id: with current 7, the key "07" passes the text
        // comparison above but parses to 7, so it is not read as an old span.
        if (id == current || !isPlainId(key)) continue;
        ActivityLog log;
        log.setId(id);
        log.loadFromDisk();
        if (log.getActivityBeginTimestamp() != 0 && log.getActivityEndTimestamp() != 0) out.push_back(log);
    }
}

void ActivityLogs::removeOldActivityLogs() { removeKeys(nullptr); }

void ActivityLogs::removeActivityLogs(const std::vector<std::string>& keys) { removeKeys(&keys); }

// Every key but the current one when `keys` is null, else those keys.
void ActivityLogs::removeKeys(const std::vector<std::string>* keys) {
    waitForWrites();
    std::lock_guard<std::mutex> lock(indexMutex());
    engine::ValueMap index = files()->readValueMapFromFile(kIndexFileName);
    const std::string current = to_string(currentActivityLog.getId());
    engine::ValueMap kept;
    // Example: the index lists 3, 4 and 5, and 5 is current. With keys {"3"} only the file of 3
    // goes and 4 and 5 stay listed; with null keys 3 and 4 both go.
    for (const std::string& key : listedKeys(index)) {
        const bool chosen =
            key != current && (!keys || std::find(keys->begin(), keys->end(), key) != keys->end());
        if (!chosen) {
            kept[key] = engine::Value(key);
            continue;
        }
        if (isPlainId(key)) {
            files()->removeFile(ActivityLog::fileName(key));
        } else {
            ZV_LOG("ActivityLogs: an index entry that is no span id is dropped");
        }
    }
    // The current span stays listed, also when its file is not written yet.
    kept[current] = engine::Value(current);
    index[kLogIds] = engine::Value(std::move(kept));
    // Written after the files are removed: if the process stops in between, the index still lists
    // the ids, and their missing files read as zeros, which getAllOldActivityLogs does not send.
    files()->writeValueMapToFile(index, kIndexFileName);
}

}  // namespace zv
