#include "account/activity/ActivityLogs.h"

#include "core/Lib.h"
#include "core/config/Files.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

#include "engine/storage/FileUtils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Value;
using engine::ValueMap;

class ActivityLogsTest : public testing_support::EngineFixture {
protected:
    void SetUp() override { zv::ActivityLogs::resetForTests(); }
    void TearDown() override { zv::ActivityLogs::resetForTests(); }

    zv::ActivityLogs* logs() { return zv::ActivityLogs::getInstance(); }
    zv::Files* files() { return zv::Files::getInstance(); }

    // What the app shell does at launch and on each return to the foreground.
    void foreground() {
        logs()->resetCurrentActivityLog();
        logs()->getCurrentActivityLog()->logActivityBegin();
    }
    void background() { logs()->getCurrentActivityLog()->logActivityEnd(); }
    // The process ends; the next one starts with no span open.
    void restart() { zv::ActivityLogs::resetForTests(); }

    ValueMap index() { return files()->readValueMapFromFile(zv::ActivityLogs::kIndexFileName); }
    std::vector<std::string> listed() {
        std::vector<std::string> keys;
        ValueMap stored = index();
        for (const auto& entry : stored["logIds"].asValueMap()) keys.push_back(entry.first);
        return keys;
    }
    std::vector<int> ids(const std::vector<zv::ActivityLog>& spans) {
        std::vector<int> out;
        for (const auto& span : spans) out.push_back(span.getId());
        return out;
    }
    std::vector<int> oldIds() {
        std::vector<zv::ActivityLog> spans;
        logs()->getAllOldActivityLogs(spans);
        return ids(spans);
    }
    bool spanFile(int id) { return fs::exists(files()->getFullPath(zv::ActivityLog::fileName(std::to_string(id)))); }
};

// The launch's span begun in the background: the same files as a begin in
// place, the time of the call, and every later call sees them written.
TEST_F(ActivityLogsTest, ASpanBegunInTheBackgroundIsWrittenBeforeAnyLaterCall) {
    foreground();
    advance(1);
    background();
    restart();

    const uint64_t start = zv::Lib::getTimestampInMillis();
    logs()->beginNewActivityLogInBackground();
    advance(3);
    EXPECT_EQ(oldIds(), std::vector<int>{1});
    EXPECT_EQ(logs()->getCurrentActivityLog()->getId(), 2);
    EXPECT_EQ(logs()->getCurrentActivityLog()->getActivityBeginTimestamp(), start);
    EXPECT_EQ(logs()->getCurrentActivityLog()->getActivityEndTimestamp(), 0u);
    logs()->waitForWrites();
    ValueMap span = files()->readValueMapFromFile("activity-log-2.plist");
    EXPECT_EQ(span["activityBeginTimestamp"].asString(), zv::to_string(static_cast<unsigned long long>(start)));
    EXPECT_EQ(index()["lastId"].asInt(), 3);
    EXPECT_EQ(listed(), (std::vector<std::string>{"1", "2"}));

    // Two begins in a row: the second waits for the first's writes.
    logs()->beginNewActivityLogInBackground();
    logs()->beginNewActivityLogInBackground();
    EXPECT_EQ(logs()->getCurrentActivityLog()->getId(), 4);
    EXPECT_EQ(index()["lastId"].asInt(), 5);
    EXPECT_TRUE(spanFile(3));
    EXPECT_TRUE(spanFile(4));
}

TEST_F(ActivityLogsTest, AFreshLaunchWritesSpanOneAndTheIndex) {
    const uint64_t start = zv::Lib::getTimestampInMillis();
    foreground();
    EXPECT_EQ(logs()->getCurrentActivityLog()->getId(), 1);
    ValueMap span = files()->readValueMapFromFile("activity-log-1.plist");
    EXPECT_EQ(span["id"].asString(), "1");
    EXPECT_EQ(span["activityBeginTimestamp"].asString(), zv::to_string(static_cast<unsigned long long>(start)));
    EXPECT_EQ(span["activityEndTimestamp"].asString(), "0");
    EXPECT_EQ(span.size(), 3u);
    ValueMap stored = index();
    EXPECT_EQ(stored["lastId"].asInt(), 2);
    EXPECT_EQ(stored["logIds"].asValueMap(), (ValueMap{{"1", Value("1")}}));

    advance(2.5);
    background();
    zv::ActivityLog read;
    read.setId(1);
    read.loadFromDisk();
    EXPECT_EQ(read.getActivityBeginTimestamp(), start);
    EXPECT_EQ(read.getActivityEndTimestamp(), start + 2500);
}

TEST_F(ActivityLogsTest, OnlyEndedSpansOtherThanTheCurrentOneAreOld) {
    foreground();
    background();
    foreground();
    EXPECT_EQ(oldIds(), std::vector<int>{1});
    std::vector<zv::ActivityLog> all;
    logs()->getAllActivityLogs(all);
    EXPECT_EQ(ids(all), (std::vector<int>{1, 2}));

    // Killed in the foreground: span 2 never ends and is never sent, but the
    // next answer deletes it with the rest.
    restart();
    foreground();
    EXPECT_EQ(logs()->getCurrentActivityLog()->getId(), 3);
    EXPECT_EQ(oldIds(), std::vector<int>{1});
    logs()->removeOldActivityLogs();
    EXPECT_EQ(listed(), std::vector<std::string>{"3"});
    EXPECT_FALSE(spanFile(1));
    EXPECT_FALSE(spanFile(2));
    EXPECT_TRUE(spanFile(3));
    EXPECT_EQ(index()["lastId"].asInt(), 4);
}

TEST_F(ActivityLogsTest, RemovingChosenSpansKeepsTheOthersAndTheCurrentOne) {
    foreground();
    background();
    foreground();
    background();
    foreground();  // span 3
    logs()->removeActivityLogs({"1", "3"});
    EXPECT_EQ(listed(), (std::vector<std::string>{"2", "3"}));
    EXPECT_FALSE(spanFile(1));
    EXPECT_TRUE(spanFile(2));
    EXPECT_TRUE(spanFile(3));
    EXPECT_EQ(oldIds(), std::vector<int>{2});

    logs()->removeStoredActivityLogId(2);
    EXPECT_EQ(listed(), std::vector<std::string>{"3"});
    EXPECT_TRUE(spanFile(2));
}

TEST_F(ActivityLogsTest, DamagedIndexAndSpanFilesReadAsNothingToSend) {
    // No "lastId": ids start at 1 again, whatever files lie around.
    ValueMap damaged;
    damaged["logIds"] = Value(ValueMap{{"7", Value("7")}, {"../UserDefault", Value("x")}, {"8", Value("8")}});
    files()->writeValueMapToFile(damaged, zv::ActivityLogs::kIndexFileName);
    files()->writeStringToFile("not a property list", "activity-log-7.plist");
    ValueMap span8{{"id", Value("8")}, {"activityBeginTimestamp", Value("-5")}, {"activityEndTimestamp", Value("9")}};
    files()->writeValueMapToFile(span8, "activity-log-8.plist");
    files()->writeStringToFile("keep", "UserDefault.plist");
    EXPECT_EQ(logs()->getNewId(), 1);
    EXPECT_EQ(index()["lastId"].asInt(), 2);

    std::vector<zv::ActivityLog> spans;
    std::vector<std::string> keys;
    logs()->getAllOldActivityLogs(spans, keys);
    EXPECT_TRUE(spans.empty());
    EXPECT_EQ(keys, (std::vector<std::string>{"../UserDefault", "7", "8"}));
    logs()->removeActivityLogs(keys);
    EXPECT_EQ(listed(), std::vector<std::string>{"0"});
    EXPECT_FALSE(spanFile(7));
    EXPECT_FALSE(spanFile(8));
    EXPECT_TRUE(fs::exists(files()->getFullPath("UserDefault.plist")));
}

}  // namespace

// A span begun in the background whose writes are held up (a slow disk, a
// loaded machine) while its test's engine goes: they end first, in that
// test's folder, and never reach the files of the engine after it.
TEST(ActivityLogsEngineResetTest, ASpanStillBeingWrittenEndsBeforeItsTestsEngineGoes) {
    zv::ActivityLogs::resetForTests();
    testing_support::TempDir later;
    std::mutex gate;
    std::condition_variable changed;
    bool held = false;
    bool engineGone = false;
    // Holds the index lock, which the span's writes need, until the engine
    // is gone or (an engine that waits for the writes) a while has passed.
    std::thread holder([&] {
        std::lock_guard<std::mutex> index(zv::ActivityLogs::indexMutex());
        std::unique_lock<std::mutex> lock(gate);
        held = true;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(2), [&] { return engineGone; });
    });
    {
        std::unique_lock<std::mutex> lock(gate);
        changed.wait(lock, [&] { return held; });
    }
    auto harness = std::make_unique<testing_support::EngineHarness>();
    zv::ActivityLogs::getInstance()->beginNewActivityLogInBackground();
    harness.reset();
    engine::FileUtils::getInstance()->setWritablePath(later.path());
    {
        std::lock_guard<std::mutex> lock(gate);
        engineGone = true;
    }
    changed.notify_all();
    holder.join();
    zv::ActivityLogs::getInstance()->waitForWrites();

    EXPECT_TRUE(fs::is_empty(later.path())) << "the span's files went to the next engine's folder";
    zv::ActivityLogs::resetForTests();
    engine::FileUtils::destroyInstance();
}
