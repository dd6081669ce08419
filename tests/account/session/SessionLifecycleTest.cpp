/*
 * Follows the session and its activity spans over several runs of the app, and checks what stays
 * stored, what is sent and what is deleted once the server has answered. The helpers act out a
 * run: foreground opens a span, background ends it, init sets up the session and restart ends the
 * process without ending the span. A stored sid makes init send checkSession instead of
 * createSession. The later tests follow the first-run flag and the notification flag through
 * restarts.
 */
#include "SessionFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using account_test::SessionFixture;

class SessionLifecycleTest : public SessionFixture {
protected:
    int currentId() { return zv::ActivityLogs::getInstance()->getCurrentActivityLog()->getId(); }
    int lastId() {
        engine::ValueMap index = zv::ActivityLogs::getInstance()->readActivityLogsDataSafely();
        return index["lastId"].asInt();
    }
    // Looks at the disk and not at the index, so a file left behind by a span no longer listed
    // would be noticed.
    bool spanFile(int id) {
        return fs::exists(zv::Files::getInstance()->getFullPath(zv::ActivityLog::fileName(std::to_string(id))));
    }
    // The timestamps the last check sent.
    std::vector<std::string> lastCheckTimestamps() {
        auto checks = server.requests("Auth.checkSession");
        // The marker cannot equal a pair of timestamps, so a check that was never sent fails with
        // a readable difference.
        if (checks.empty()) return {{"<no check>"}};
        rapidjson::Document sent = args(checks.back());
        return strings(sent["activityTimestamp"]);
    }
    // Reads begin and end afresh from the file, in the order the check sends them. It must be
    // called before the server's answer, which deletes the file of a sent span.
    std::vector<std::string> times(int id) {
        zv::ActivityLog span;
        span.setId(id);
        span.loadFromDisk();
        return {std::to_string(span.getActivityBeginTimestamp()),
                std::to_string(span.getActivityEndTimestamp())};
    }
};

TEST_F(SessionLifecycleTest, SpansAndTheSessionSurviveRestartsUntilTheServerHasThem) {
    // First launch: a new session, span 1 open.
    foreground();
    EXPECT_EQ(currentId(), 1);
    init();
    ASSERT_TRUE(answered("Auth.createSession", 1));
    EXPECT_EQ(done, 1);
    const std::string sid = storedSid();
    ASSERT_FALSE(sid.empty());

    // Background and foreground: span 1 ends, span 2 opens; then the app is
    // killed in the foreground, so span 2 never ends.
    advance(3);
    background();
    const std::vector<std::string> span1 = times(1);
    advance(1);
    foreground();
    EXPECT_EQ(currentId(), 2);
    advance(2);
    restart();

    // Relaunch: span 3, and a check that sends span 1 only.
    foreground();
    EXPECT_EQ(currentId(), 3);
    EXPECT_EQ(lastId(), 4);
    init();
    ASSERT_TRUE(answered("Auth.checkSession", 1));
    EXPECT_EQ(done, 2);
    EXPECT_EQ(zv::Session::getSid(), sid);
    EXPECT_EQ(lastCheckTimestamps(), span1);
    EXPECT_EQ(listedSpans(), std::vector<std::string>{"3"});
    EXPECT_FALSE(spanFile(1));
    // Span 2 was not sent, as it has no end, yet its file is removed as well.
    EXPECT_FALSE(spanFile(2));

    // Span 3 ends and span 4 opens; the next check is held while span 4 also
    // ends and span 5 opens. Its answer deletes span 3 only: span 4 became
    // old while the check was out and goes with the next one.
    advance(4);
    background();
    const std::vector<std::string> span3 = times(3);
    advance(1);
    foreground();
    // Set before init, so the check is caught on its way and the spans can change while it waits.
    ASSERT_TRUE(server.hold("Auth.checkSession", 30, 1));
    init();
    ASSERT_TRUE(waitForRequests("Auth.checkSession", 2));
    advance(5);
    background();
    const std::vector<std::string> span4 = times(4);
    foreground();
    EXPECT_EQ(currentId(), 5);
    EXPECT_EQ(server.release("Auth.checkSession"), 1);
    ASSERT_TRUE(answered("Auth.checkSession", 2));
    EXPECT_EQ(done, 3);
    EXPECT_EQ(lastCheckTimestamps(), span3);
    EXPECT_EQ(listedSpans(), (std::vector<std::string>{"4", "5"}));
    EXPECT_FALSE(spanFile(3));
    EXPECT_TRUE(spanFile(4));

    restart();
    foreground();
    EXPECT_EQ(currentId(), 6);
    init();
    ASSERT_TRUE(answered("Auth.checkSession", 3));
    EXPECT_EQ(done, 4);
    EXPECT_EQ(lastCheckTimestamps(), span4);
    EXPECT_EQ(listedSpans(), std::vector<std::string>{"6"});
    EXPECT_EQ(lastId(), 7);
    EXPECT_EQ(server.count("Auth.createSession"), 1u);
    expectNotLogged(sid);
}

TEST_F(SessionLifecycleTest, ARefusedSessionIsReplacedInTheSameRun) {
    foreground();
    init();
    ASSERT_TRUE(answered("Auth.createSession", 1));
    const std::string first = storedSid();
    ASSERT_TRUE(server.reset(true));
    restart();
    foreground();
    init();
    ASSERT_TRUE(answered("Auth.createSession", 1));
    // One completion for each init: the refused check and the session that replaces it count
    // together.
    EXPECT_EQ(done, 2);
    EXPECT_EQ(server.count("Auth.checkSession"), 1u);
    EXPECT_NE(storedSid(), first);
    EXPECT_EQ(zv::Session::getSid(), storedSid());
    EXPECT_EQ(server.sessionCount(), 1);
    expectNotLogged(first);
    expectNotLogged(storedSid());
}

TEST_F(SessionLifecycleTest, FirstRunEndsOnceAndStaysEndedAcrossRestarts) {
    EXPECT_TRUE(zv::Session::isFirstRun());
    restart();
    EXPECT_TRUE(zv::Session::isFirstRun());
    zv::Session::setFirstRunHappened();
    EXPECT_FALSE(zv::Session::isFirstRun());
    restart();
    EXPECT_FALSE(zv::Session::isFirstRun());
    // The default given is true, so false can only come from a stored value.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(zv::Session::kFirstRunKey, true));
}

TEST_F(SessionLifecycleTest, AFirstRunItemInTheDataStoreEndsTheFirstRunWhateverItsValue) {
    for (const char* value : {"", "true", "1", "yes"}) {
        for (const bool persist : {false, true}) {
            SCOPED_TRACE(std::string(value) + (persist ? " persisted" : " for the run"));
            // The file goes before the restart, so the item of the previous round survives neither
            // on disk nor in memory.
            zv::Files::getInstance()->removeFile(zv::DataStore::kFileName);
            restart();
            EXPECT_TRUE(zv::Session::isFirstRun());
            zv::DataStore::getInstance()->setItem(zv::Session::kFirstRunKey, value, persist);
            EXPECT_FALSE(zv::Session::isFirstRun());
            // The stored flag is not touched.
            EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(zv::Session::kFirstRunKey, true));
            restart();
            // An item kept for the run is lost in the restart and the first run is back; a
            // persisted one keeps it ended.
            EXPECT_EQ(zv::Session::isFirstRun(), !persist);
        }
    }
}

TEST_F(SessionLifecycleTest, TheStartedByNotificationFlagLastsForTheProcess) {
    EXPECT_FALSE(zv::Session::isAppStartedByNotification());
    zv::Session::setAppStartedByNotification(true);
    EXPECT_TRUE(zv::Session::isAppStartedByNotification());
    zv::Session::setAppStartedByNotification(false);
    EXPECT_FALSE(zv::Session::isAppStartedByNotification());
    // Set once more, since a flag that is already false would prove nothing about the restart.
    zv::Session::setAppStartedByNotification(true);
    restart();
    EXPECT_FALSE(zv::Session::isAppStartedByNotification());
}

}  // namespace
