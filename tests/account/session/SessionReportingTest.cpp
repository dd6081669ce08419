/*
 * Checks that referrers, device tokens and notification payloads from the Java part reach the
 * server under the session's sid, whether they arrive before the session exists or after it. Each
 * row is a list of steps, run once through the static methods of zv::Session and once through the
 * platform callbacks on another thread. What comes early is remembered until init has created the
 * session, then sent once. The tests after the table cover the logs, the payload kept for later
 * reading and the request for a token.
 */
#include "SessionFixture.h"

#include "core/Lib.h"
#include "platform/JavaCallbacks.h"
#include "platform/JavaClasses.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using account_test::SessionFixture;
using platform::JavaValue;

// One arrival from the Java part, or the session being set.
struct Step {
    // The kind decides what the texts mean: a referrer uses first as key and second as text, a
    // token or payload uses first alone, and Init and SetAgain use neither.
    enum Kind { Referrer, Token, Payload, Init, SetAgain } kind;
    std::string first;
    std::string second;
};

Step referrer(std::string key, std::string text) { return {Step::Referrer, std::move(key), std::move(text)}; }
Step token(std::string text) { return {Step::Token, std::move(text), {}}; }
Step payload(std::string json) { return {Step::Payload, std::move(json), {}}; }
const Step kInit{Step::Init, {}, {}};
const Step kSetAgain{Step::SetAgain, {}, {}};

struct Row {
    const char* name;
    std::vector<Step> steps;
    // The server's record, compact JSON.
    const char* referrers;
    const char* tokens;
    const char* pingbacks;
    // A payload sets this even when it cannot be parsed or has no msgId; only the pingback is left
    // out then.
    bool startedByNotification;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// Referrers that wait are merged by key: play, banner and then store for the source leave one
// object with store and banner. A waiting token replaces the one before it, so A then B sends only
// B, while after the session both are sent.
const Row kRows[] = {
    {"ReferrerBeforeSession", {referrer("utm_source", "play"), kInit}, R"([{"utm_source":"play"}])", "[]", "[]",
     false},
    {"TwoReferrerKeysBeforeSession",
     {referrer("utm_source", "play"), referrer("utm_medium", "banner"), referrer("utm_source", "store"), kInit},
     R"([{"utm_source":"store","utm_medium":"banner"}])", "[]", "[]", false},
    {"ReferrerAfterSession", {kInit, referrer("utm_source", "play")}, R"([{"utm_source":"play"}])", "[]", "[]",
     false},
    {"TokensAThenBBeforeSession", {token("token-A"), token("token-B"), kInit}, "[]", R"(["token-B"])", "[]", false},
    {"TokensAfterSession", {kInit, token("token-A"), token("token-B")}, "[]", R"(["token-A","token-B"])", "[]",
     false},
    {"PayloadWithSession", {kInit, payload(R"({"msgId":"42","msgType":"results"})")}, "[]", "[]",
     R"([{"msgId":"42"}])", true},
    {"PayloadWithActionBeforeSession", {payload(R"({"msgId":"7","action":"open"})"), kInit}, "[]", "[]",
     R"([{"msgId":"7","action":"open"}])", true},
    {"EmptyActionIsLeftOut", {kInit, payload(R"({"msgId":"8","action":""})")}, "[]", "[]", R"([{"msgId":"8"}])",
     true},
    {"NumericMsgIdAsText", {payload(R"({"msgId":9})"), kInit}, "[]", "[]", R"([{"msgId":"9"}])", true},
    {"PayloadWithoutMsgId", {payload(R"({"msgType":"results"})"), kInit}, "[]", "[]", "[]", true},
    {"UnparsablePayload", {payload("{\"msgId\":\"3\""), kInit}, "[]", "[]", "[]", true},
    {"SecondSetSendsNothingAgain",
     {referrer("utm_source", "play"), token("token-A"), payload(R"({"msgId":"5"})"), kInit, kSetAgain},
     R"([{"utm_source":"play"}])", R"(["token-A"])", R"([{"msgId":"5"}])", true},
};

enum class Via { Session, JavaThread };

class SessionReportingTest : public SessionFixture, public testing::WithParamInterface<std::tuple<Row, Via>> {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        zv::Session::installJavaCallbacks();
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp, so no handler is installed any more while the
        // fixture goes down.
        platform::clearJavaCallbackHandlers();
        SessionFixture::TearDown();
    }

    void run(const Step& step, Via via) {
        if (step.kind == Step::Init) {
            init();
            ASSERT_TRUE(answered("Auth.createSession", 1));
            return;
        }
        if (step.kind == Step::SetAgain) {
            // Sets the same sid a second time; what was remembered has already gone out and must
            // not be sent again.
            session->set(R"({"sid":")" + zv::Session::getSid() + "\"}");
            return;
        }
        if (via == Via::Session) {
            if (step.kind == Step::Referrer) zv::Session::sendReferrer(step.first, step.second);
            if (step.kind == Step::Token) zv::Session::sendDeviceToken(step.first);
            if (step.kind == Step::Payload) zv::Session::setOpenAppNotificationData(step.first);
            return;
        }
        // The Java part calls back from a thread of its own; the work
        // reaches the main thread at its next turn.
        std::thread java([&step] {
            if (step.kind == Step::Referrer)
                platform::sendReferrer(JavaValue::string(step.first), JavaValue::string(step.second));
            if (step.kind == Step::Token) platform::sendDeviceToken(JavaValue::string(step.first));
            if (step.kind == Step::Payload) platform::setOpenAppNotificationData(JavaValue::string(step.first));
        });
        // Joined before pump, so the work is queued by the time the main thread takes its turn,
        // and step outlives the thread that refers to it.
        java.join();
        if (step.kind == Step::Payload) {
            // Checked before pump: the flag is set on the calling thread itself and does not wait
            // for the main one.
            EXPECT_TRUE(zv::Session::isAppStartedByNotification());
        }
        pump();
    }

    // One array of the server's record for the session, compact, its
    // elements sorted: calls sent at once may arrive in any order.
    std::string recorded(const char* member) {
        rapidjson::Document reports;
        reports.Parse(server.reports(zv::Session::getSid()).c_str());
        // A missing or odd record becomes a marker that no expected array can equal.
        if (reports.HasParseError() || !reports.IsObject() || !reports.HasMember(member) ||
            !reports[member].IsArray())
            return "<no record>";
        std::vector<std::string> elements;
        for (const auto& element : reports[member].GetArray()) elements.push_back(zv::JSONStringify(element));
        std::sort(elements.begin(), elements.end());
        std::string text = "[";
        // The text starts as one bracket, so a length above 1 means that an element is already in;
        // with no elements the result is [].
        for (const auto& element : elements) text += (text.size() > 1 ? "," : "") + element;
        return text + "]";
    }
};

TEST_P(SessionReportingTest, WhatArrivesReachesTheServerOnceUnderTheSession) {
    const auto& [row, via] = GetParam();
    for (const Step& step : row.steps) run(step, via);
    ASSERT_TRUE(settle());
    pump();

    EXPECT_EQ(recorded("referrers"), row.referrers);
    EXPECT_EQ(recorded("deviceTokens"), row.tokens);
    EXPECT_EQ(recorded("pingbacks"), row.pingbacks);
    EXPECT_EQ(zv::Session::isAppStartedByNotification(), row.startedByNotification);
    EXPECT_EQ(zv::Session::getReferrer(), "{}");
    // Nothing waits any more: a further send finds nothing.
    log().clear();
    // The log was cleared just before, so the message can come only from this call.
    zv::Session::sendReferrerOnServer();
    EXPECT_TRUE(log().contains("referrer is empty"));
    expectNotLogged(zv::Session::getSid());
    for (const Step& step : row.steps)
        if (step.kind == Step::Token) expectNotLogged(step.first);
}

// Each row runs twice, and the second run adds FromJavaThread to its name to keep the names
// unique.
INSTANTIATE_TEST_SUITE_P(Rows, SessionReportingTest,
                         testing::Combine(testing::ValuesIn(kRows), testing::Values(Via::Session, Via::JavaThread)),
                         [](const testing::TestParamInfo<std::tuple<Row, Via>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Via::Session ? "" : "FromJavaThread");
                         });

class SessionReportingLogTest : public SessionFixture {};

TEST_F(SessionReportingLogTest, AReferrerWithoutSessionIsRememberedAndSecretsStayOutOfTheLogs) {
    zv::Session::sendReferrer("utm_source", "play");
    EXPECT_TRUE(log().contains("--- no session, remember referrer"));
    zv::Session::setOpenAppNotificationData(R"({"msgId":"1","pushToken":"payload-secret-1"})");
    zv::Session::sendReferrer("install_token", "referrer-secret-2");
    init();
    ASSERT_TRUE(answered("Auth.pushNotificationPingback", 1));
    // Both referrers were remembered before the session came, so they go out together in one call.
    EXPECT_EQ(server.count("Auth.saveReferrer"), 1u);
    expectNotLogged("payload-secret-1");
    expectNotLogged("referrer-secret-2");
    expectNotLogged(zv::Session::getSid());
}

TEST_F(SessionReportingLogTest, TheNotificationPayloadIsKeptForTheAppShell) {
    zv::Session::setOpenAppNotificationData(R"({"msgId":"42","msgType":"results"})");
    zv::ApiObject command = zv::Session::getOpenAppNotificationCommand();
    EXPECT_EQ(command["msgType"].getString(), "results");
    EXPECT_TRUE(zv::Session::isAppStartedByNotification());
    // Text that is not JSON replaces the kept command with null instead of leaving the earlier one
    // in place.
    zv::Session::setOpenAppNotificationData("not json");
    EXPECT_TRUE(zv::Session::getOpenAppNotificationCommand().isNull());
}

// What the push-messaging class does: answers on a thread of its own.
class FcmTokenTest : public SessionFixture {
protected:
    void TearDown() override {
        // One test joins the thread itself and the other never starts it, so joinable is asked
        // first. A std::thread destroyed while still joinable would end the process.
        if (answerer.joinable()) answerer.join();
        platform::clearJavaCallbackHandlers();
        SessionFixture::TearDown();
    }
    std::thread answerer;
};

TEST_F(FcmTokenTest, TheJavaPartAnswersWithTheTokenWhichIsSentOnce) {
    zv::Session::installJavaCallbacks();
    // The name the app's Java part is built with.
    java.handle("com/zevolant/game/MyFirebaseMessagingService", "sendToken", "()V", [this](const platform::JavaArgs&) {
        answerer = std::thread([] { platform::sendDeviceToken(JavaValue::string("fcm-token-1")); });
        return JavaValue();
    });
    init();
    ASSERT_TRUE(answered("Auth.createSession", 1));
    zv::Session::getFCMToken();
    // Counted without waiting: getFCMToken calls the Java method before it returns, and only the
    // token comes later.
    EXPECT_EQ(java.count("sendToken"), 1u);
    answerer.join();
    pump();
    ASSERT_TRUE(answered("Auth.saveDeviceToken", 1));
    rapidjson::Document reports;
    reports.Parse(server.reports(zv::Session::getSid()).c_str());
    EXPECT_EQ(zv::JSONStringify(reports["deviceTokens"]), R"(["fcm-token-1"])");
    expectNotLogged("fcm-token-1");
}

TEST_F(FcmTokenTest, WithoutTheJavaMethodNothingHappens) {
    // No handler for sendToken is registered here, and init has not run, so any request at all
    // would come from this call.
    zv::Session::getFCMToken();
    pump();
    EXPECT_EQ(java.count("sendToken"), 0u);
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
