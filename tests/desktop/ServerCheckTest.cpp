/*
 * Runs desktop::ServerCheck against the fixture's game server and checks both its own answers and
 * the requests the server received. A run first loads the service descriptions, then has a stored
 * session checked or creates a new one. The stored session and the activity spans pass from one
 * run to the next, so the tests imitate a new launch by reloading the stored settings and
 * resetting the singletons.
 */
#include "desktop/ServerCheck.h"

#include "account/activity/ActivityLogs.h"
#include "account/session/Session.h"
#include "api/Api.h"
#include "core/config/Config.h"
#include "core/config/DataStore.h"
#include "engine/storage/UserDefault.h"
#include "game/cache/CachedQuizzesCtrl.h"
#include "support/ServerFixture.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

namespace {

// The singletons outlive a single test, so they are reset on both sides of it. Both resets happen
// while the base fixture is set up: after its SetUp and before its TearDown.
class ServerCheckTest : public testing_support::ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        restart();
    }
    void TearDown() override {
        restart();
        ServerFixture::TearDown();
    }

    // A new run of the host in the same writable folder.
    void restart() {
        // Stored values are read again before the objects in memory are dropped. What was saved,
        // such as the session id, survives this, and the two-run test depends on that.
        engine::UserDefault::getInstance()->reload();
        zv::DataStore::getInstance()->reload();
        zv::Config::getInstance()->reloadStoredSettings();
        zv::Session::resetForTests();
        zv::ActivityLogs::resetForTests();
        zv::CachedQuizzesCtrl::resetForTests();
    }

    zv::Api api;
};

TEST_F(ServerCheckTest, LoadsTheServicesAndOpensASessionThroughTheStoredAddress) {
    desktop::ServerCheck check(server.address(), server.caFile(), api);
    ASSERT_TRUE(check.run(std::chrono::seconds(30))) << check.failure();
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(desktop::ServerCheck::kServerAddressKey),
              server.address());
    // The comparison is exact, so a service added, missing or loaded in another order fails here.
    EXPECT_EQ(check.servicesLoaded(), (std::vector<std::string>{"Auth", "Friends", "Game", "GameWithFriend",
                                                                "Logging", "Purchases", "Tips"}));
    EXPECT_TRUE(check.hasSession());
    EXPECT_EQ(server.sessionCount(), 1);

    // The session id is neither shown nor logged.
    auto created = server.requests("Auth.createSession");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_NE(created[0].body.find("\"deviceType\""), std::string::npos);
    EXPECT_NE(created[0].body.find("\"deviceInfo\":{"), std::string::npos);
    // The masked form gives away only the length of the id, here 32 characters.
    EXPECT_EQ(check.maskedSessionId(), "******** (32 characters)");
    // Makes sure that such a line exists; without it the loop below would pass on a log that has
    // none.
    EXPECT_TRUE(log().contains("--- api call createSession resp: "));
    for (const auto& line : log().lines()) {
        if (line.find("createSession resp") != std::string::npos) {
            EXPECT_NE(line.find("\"result\":\"***\""), std::string::npos) << line;
        }
    }
}

TEST_F(ServerCheckTest, TheNextRunChecksTheSessionWithTheSpanOfTheRunBefore) {
    {
        // The first check lives in its own block so that it is destroyed before restart() resets
        // the state under it.
        desktop::ServerCheck first(server.address(), server.caFile(), api);
        ASSERT_TRUE(first.run(std::chrono::seconds(30))) << first.failure();
        EXPECT_FALSE(first.checkedStoredSession());
        EXPECT_EQ(zv::ActivityLogs::getInstance()->getCurrentActivityLog()->getId(), 1);
        advance(2);
        // Closes the span opened by the first run. Its begin and end are what the second run has
        // to send.
        desktop::ServerCheck::endActivitySpan();
    }
    // Copied by value, and before restart(), because the reset drops the logs that the pointer
    // leads to.
    const zv::ActivityLog span = *zv::ActivityLogs::getInstance()->getCurrentActivityLog();
    ASSERT_NE(span.getActivityEndTimestamp(), 0u);
    restart();

    desktop::ServerCheck second(server.address(), server.caFile(), api);
    ASSERT_TRUE(second.run(std::chrono::seconds(30))) << second.failure();
    EXPECT_TRUE(second.checkedStoredSession());
    // The first run's span had id 1, so the numbering goes on across the restart.
    EXPECT_EQ(zv::ActivityLogs::getInstance()->getCurrentActivityLog()->getId(), 2);
    // The server counts over both runs: still one createSession means that the second run reused
    // the stored session.
    EXPECT_EQ(server.count("Auth.createSession"), 1u);
    auto checks = server.requests("Auth.checkSession");
    ASSERT_EQ(checks.size(), 1u);
    rapidjson::Document sent;
    sent.Parse(checks[0].body.c_str());
    // The span travels as an array of two strings, begin first and end second.
    const auto& stamps = sent["args"]["activityTimestamp"];
    ASSERT_EQ(stamps.Size(), 2u);
    EXPECT_EQ(stamps[0].GetString(), std::to_string(span.getActivityBeginTimestamp()));
    EXPECT_EQ(stamps[1].GetString(), std::to_string(span.getActivityEndTimestamp()));
    EXPECT_EQ(server.sessionCount(), 1);
}

TEST_F(ServerCheckTest, ASpanTheLaunchOpenedIsKept) {
    zv::ActivityLogs* spans = zv::ActivityLogs::getInstance();
    // Opens a span before the check runs, as a launch would. The copy keeps its id and begin time,
    // so a span replaced or begun anew by the check would show.
    spans->resetCurrentActivityLog();
    spans->getCurrentActivityLog()->logActivityBegin();
    const zv::ActivityLog opened = *spans->getCurrentActivityLog();
    advance(1);
    desktop::ServerCheck check(server.address(), server.caFile(), api);
    ASSERT_TRUE(check.run(std::chrono::seconds(30))) << check.failure();
    EXPECT_EQ(spans->getCurrentActivityLog()->getId(), opened.getId());
    EXPECT_EQ(spans->getCurrentActivityLog()->getActivityBeginTimestamp(), opened.getActivityBeginTimestamp());
    desktop::ServerCheck::endActivitySpan();
}

TEST_F(ServerCheckTest, ASessionTheServerForgotIsCreatedAgain) {
    engine::UserDefault::getInstance()->setStringForKey(zv::Session::kSessionKey, "forgotten");
    desktop::ServerCheck check(server.address(), server.caFile(), api);
    ASSERT_TRUE(check.run(std::chrono::seconds(30))) << check.failure();
    // False although a check was sent: it tells that the stored session was accepted, not merely
    // asked about. The server sees one checkSession that fails and then one createSession.
    EXPECT_FALSE(check.checkedStoredSession());
    EXPECT_EQ(server.count("Auth.checkSession"), 1u);
    EXPECT_EQ(server.count("Auth.createSession"), 1u);
    EXPECT_EQ(server.sessionCount(), 1);
}

TEST_F(ServerCheckTest, AnAnswerThatIsNoSessionIdIsAFailure) {
    // The request itself succeeds, but its result is the number 42 and not an id. The run must
    // fail and store nothing, or the next launch would take the bad value for a session.
    ASSERT_TRUE(server.replyResult("Auth.createSession", "42"));
    desktop::ServerCheck check(server.address(), server.caFile(), api);
    EXPECT_FALSE(check.run(std::chrono::seconds(30)));
    EXPECT_FALSE(check.hasSession());
    EXPECT_FALSE(check.failure().empty());
    EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey(zv::Session::kSessionKey));
}

TEST_F(ServerCheckTest, ARefusedSessionIsAFailure) {
    ASSERT_TRUE(server.replyStatus("Auth.createSession", 500));
    desktop::ServerCheck check(server.address(), server.caFile(), api);
    EXPECT_FALSE(check.run(std::chrono::seconds(30)));
    EXPECT_FALSE(check.hasSession());
    EXPECT_FALSE(check.failure().empty());
    // The call is sent five times in all before the run gives up, so a change to the number of
    // tries shows here.
    EXPECT_EQ(server.count("Auth.createSession"), 5u);
}

TEST_F(ServerCheckTest, AnUnreachableServerIsAFailure) {
    server.stop();
    desktop::ServerCheck check("127.0.0.1:1", "", api);
    EXPECT_FALSE(check.run(std::chrono::seconds(30)));
    // The descriptions load before any session call, so an unreachable server is reported at that
    // first stage.
    EXPECT_EQ(check.failure(), "a service description did not load");
}

}  // namespace
