/*
 * Drives the API facade against a fake HTTP server and checks when it is ready, which callback a
 * call ends in, and what reaches the log. The facade first loads seven service descriptions; until
 * they are in, calls are dropped, so most tests begin with ready(). A shared counter records
 * onResult, onFail and the fail listener, and the tests compare it after settle(), when
 * outstanding work has ended. Resetting the server between steps clears its scripted replies and
 * request counts.
 */
#include "api/Api.h"

#include "support/ServerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::FakeGameServer;
using zv::Api;
using zv::ApiObject;

const std::vector<std::string> kDescriptionPaths = {
    Api::kAuthPath,      Api::kGamePath, Api::kFriendsPath, Api::kGameWithFriendPath,
    Api::kPurchasesPath, Api::kTipsPath, Api::kLoggingPath,
};

// What the callbacks of the calls and the fail listener saw.
struct Counts {
    int results = 0;
    int fails = 0;
    int listener = 0;
    ApiObject result;
    // Zero means that nothing at all was called, which is what the tests for dropped and cancelled
    // calls check.
    int total() const { return results + fails + listener; }
};

class ApiTest : public testing_support::ServerFixture {
protected:
    // The base fixture comes first, as the server's address is needed here. The listener is shared
    // by all calls of this facade, and its argument must be null.
    void SetUp() override {
        ServerFixture::SetUp();
        api.setServerAddress(server.address());
        api.setFailListener([this](void* argument) {
            EXPECT_EQ(argument, nullptr);
            ++counts.listener;
        });
    }

    // Loads the seven descriptions; true once the facade is ready.
    bool ready() {
        // Needs both signals: onDone has run and the facade says it is ready. Loading gets up to
        // 20 seconds; a failure shows as false, since onFail is left empty.
        bool done = false;
        api.init([&done](void*) { done = true; }, {});
        return waitFor([&] { return done; }, std::chrono::seconds(20)) && api.isInited();
    }

    void call(const std::string& service, const std::string& method, bool foreground,
              const ApiObject& args = ApiObject()) {
        // Keeps the last result and counts all of them, so a callback that runs twice is noticed.
        auto onResult = [this](const ApiObject& result) {
            ++counts.results;
            counts.result = result;
        };
        auto onFail = [this](void* argument) {
            EXPECT_EQ(argument, nullptr);
            ++counts.fails;
        };
        if (foreground) {
            api.call(service, method, args, onResult, onFail);
        } else {
            api.callInBackground(service, method, args, onResult, onFail);
        }
    }

    Api api;
    Counts counts;
};

TEST_F(ApiTest, InitLoadsTheSevenDescriptionsAndRegistersTheirServices) {
    EXPECT_FALSE(api.isInited());
    ASSERT_TRUE(ready());
    EXPECT_EQ(api.getServiceNames(), (std::vector<std::string>{"Auth", "Friends", "Game", "GameWithFriend",
                                                               "Logging", "Purchases", "Tips"}));
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 7u);
    std::vector<std::string> paths;
    for (const auto& request : seen) {
        EXPECT_EQ(request.method, "GET");
        // Each description request names its own full address in this header, not just the path.
        EXPECT_EQ(request.header("Ladon-Proxy-Path"), server.url(request.path));
        paths.push_back(request.path);
    }
    // Both lists are sorted because the order in which the requests arrive is not part of what is
    // tested.
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> expected = kDescriptionPaths;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(paths, expected);
    EXPECT_EQ(counts.total(), 0);
}

TEST_F(ApiTest, InitWhenReadyCallsOnDoneAtOnceAndLoadsNothing) {
    ASSERT_TRUE(ready());
    ASSERT_TRUE(server.reset());
    int done = 0;
    api.init([&done](void* argument) {
        EXPECT_EQ(argument, nullptr);
        ++done;
    }, {});
    // Checked before settle(), so onDone must have run inside init() itself and not on a later
    // pass.
    EXPECT_EQ(done, 1);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(api.isInited());
}

TEST_F(ApiTest, AFailedDescriptionLeavesTheFacadeNotReady) {
    ASSERT_TRUE(server.replyStatus(Api::kGamePath, 503));
    int done = 0, failed = 0;
    api.init([&done](void*) { ++done; }, [&failed](void* argument) {
        EXPECT_EQ(argument, nullptr);
        ++failed;
    });
    ASSERT_TRUE(settle());
    EXPECT_EQ(done, 0);
    // One failed description is reported once to onFail and once to the listener, even though the
    // request was tried five times, as the count below shows.
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(counts.listener, 1);
    EXPECT_FALSE(api.isInited());
    EXPECT_EQ(server.count(Api::kGamePath), 5u);

    // The facade is not ready after the failure, so both kinds of call are dropped: no request and
    // no callback, not even onFail.
    call("Tips", "echo", true);
    call("Tips", "echo", false);
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.count("Tips.echo"), 0u);
    EXPECT_EQ(counts.results + counts.fails, 0);

    // A later init that succeeds makes it ready.
    ASSERT_TRUE(server.reset());
    ASSERT_TRUE(ready());
}

TEST_F(ApiTest, CallsBeforeReadyAreDroppedWithoutATrace) {
    call("Tips", "echo", true);
    call("Auth", "createSession", false);
    ASSERT_TRUE(settle());
    // A caller gets no sign that the call was dropped, so code that waits for an answer must check
    // isInited first.
    EXPECT_EQ(counts.total(), 0);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(log().contains("--- api call"));
}

TEST_F(ApiTest, CallsDuringAReloadAreDropped) {
    ASSERT_TRUE(ready());
    ASSERT_TRUE(server.reset());
    // Holds back one description so that the reload is still open when the call below is made.
    ASSERT_TRUE(server.delay(Api::kAuthPath, 1.0, 1));
    api.init({}, {});  // an empty onDone reloads even when ready
    EXPECT_FALSE(api.isInited());
    call("Tips", "echo", true);
    // There is no onDone to wait for here, so the test asks the facade itself. The dropped call is
    // not kept and sent later, which the zero count shows.
    ASSERT_TRUE(waitFor([this] { return api.isInited(); }, std::chrono::seconds(20)));
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.count("Tips.echo"), 0u);
    EXPECT_EQ(counts.total(), 0);
}

// Which callback runs for one call, in the foreground and in the background,
// counting onResult, onFail and the fail listener.
TEST_F(ApiTest, OutcomeMatrix) {
    // The listener count is the one for the foreground; in the background it must be zero in each
    // row. A reply with a null or array result still counts as a result.
    struct Case {
        const char* name;
        std::function<bool(FakeGameServer&)> script;
        int results, fails, foregroundListener;
        size_t requests;
        const char* resultJson;  // what onResult got; null when it is not called
    };
    const std::vector<Case> cases = {
        {"result object", [](FakeGameServer& s) { return s.replyResult("Tips.echo", R"({"a":1})"); }, 1, 0, 0, 1,
         R"({"a":1})"},
        {"result null", [](FakeGameServer& s) { return s.replyResult("Tips.echo", "null"); }, 1, 0, 0, 1, "null"},
        {"result array", [](FakeGameServer& s) { return s.replyResult("Tips.echo", R"([1,"b",{}])"); }, 1, 0, 0, 1,
         R"([1,"b",{}])"},
        {"200 without result",
         [](FakeGameServer& s) { return s.replyBody("Tips.echo", R"({"type":"jsonwsp/response"})"); }, 0, 1, 1, 1,
         nullptr},
        {"JSON-WSP fault", [](FakeGameServer& s) {
             return s.replyBody("Tips.echo", R"({"type":"jsonwsp/fault","fault":{"code":"server"}})");
         }, 0, 1, 1, 1, nullptr},
        {"JSON array", [](FakeGameServer& s) { return s.replyBody("Tips.echo", "[1,2]"); }, 0, 1, 1, 1, nullptr},
        {"not JSON", [](FakeGameServer& s) { return s.replyRaw("Tips.echo", "<html>oops</html>"); }, 0, 1, 2, 1,
         nullptr},
        {"500 after five tries", [](FakeGameServer& s) { return s.replyStatus("Tips.echo", 500); }, 0, 1, 2, 5,
         nullptr},
        {"dropped connection", [](FakeGameServer& s) { return s.drop("Tips.echo"); }, 0, 1, 2, 5, nullptr},
        {"420", [](FakeGameServer& s) { return s.replyStatus("Tips.echo", 420); }, 0, 0, 0, 1, nullptr},
    };
    ASSERT_TRUE(ready());
    for (const auto& c : cases) {
        for (bool foreground : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (foreground ? ", foreground" : ", background"));
            ASSERT_TRUE(server.reset());
            ASSERT_TRUE(c.script(server));
            // Also clears the stored result, so the text compared below cannot come from an
            // earlier case.
            counts = Counts();
            log().clear();
            call("Tips", "echo", foreground);
            ASSERT_TRUE(settle());
            EXPECT_EQ(counts.results, c.results);
            EXPECT_EQ(counts.fails, c.fails);
            EXPECT_EQ(counts.listener, foreground ? c.foregroundListener : 0);
            // A try that went out on a kept connection which the server then
            // dropped is sent again on a new one: each try arrives once or twice.
            const size_t arrived = server.count("Tips.echo");
            // With five tries, between 5 and 10 requests may arrive.
            if (std::string(c.name) == "dropped connection") {
                EXPECT_GE(arrived, c.requests);
                EXPECT_LE(arrived, 2 * c.requests);
            } else {
                EXPECT_EQ(arrived, c.requests);
            }
            if (c.resultJson) {
                EXPECT_EQ(counts.result.getJSONString(), c.resultJson);
            }
            // Picks the three rows whose reply parsed but had no result: no result, a fault, and a
            // plain array. For those the log has a "fail result" line in the background alone.
            const bool parsedWithoutResult = c.results == 0 && c.fails == 1 && c.foregroundListener == 1;
            EXPECT_EQ(log().contains("--- fail result: "), !foreground && parsedWithoutResult);
            EXPECT_TRUE(log().contains(foreground ? "--- api call: echo" : "--- api callInBackground: echo"));
        }
    }
}

TEST_F(ApiTest, TheResultSharesTheReplyDocument) {
    ASSERT_TRUE(ready());
    ASSERT_TRUE(server.replyResult("Tips.echo", R"({"list":[1,2]})"));
    call("Tips", "echo", true);
    ASSERT_TRUE(settle());
    ASSERT_EQ(counts.results, 1);
    // Adding to the copy is seen in the original: the list of 2 becomes 3. Code that changes a
    // result therefore changes it for all holders of that reply.
    ApiObject copy = counts.result;  // a copy shares the document too
    copy["list"].pushBack(ApiObject());
    EXPECT_EQ(counts.result["list"].size(), 3);
}

TEST_F(ApiTest, ACallToAnUnknownServiceFailsWithoutARequest) {
    ASSERT_TRUE(ready());
    ASSERT_TRUE(server.reset());
    // Unlike a call made before the facade is ready, this one does reach onFail, but the listener
    // stays quiet and nothing is sent.
    call("Weather", "getForecast", true);
    ASSERT_TRUE(settle());
    EXPECT_EQ(counts.results, 0);
    EXPECT_EQ(counts.fails, 1);
    EXPECT_EQ(counts.listener, 0);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(api.getServiceNames().size(), 7u);
}

TEST_F(ApiTest, CancelledCallsCallNothing) {
    ASSERT_TRUE(ready());
    ASSERT_TRUE(server.reset());
    // The reply is held back for much longer than the test takes, and the wait below makes sure
    // the request has left. The cancel thus hits a call that is under way, not one still waiting
    // to go out.
    ASSERT_TRUE(server.delay("Tips.echo", 30));
    call("Tips", "echo", true);
    ASSERT_TRUE(waitForRequests("Tips.echo", 1));
    api.cancelAllCalls();
    ASSERT_TRUE(settle());
    EXPECT_EQ(counts.total(), 0);
}

TEST_F(ApiTest, SessionCallsReachTheServerAndKeepItsState) {
    ASSERT_TRUE(ready());
    ApiObject create;
    create["deviceType"] = "phone";
    call("Auth", "createSession", true, create);
    ASSERT_TRUE(settle());
    // The counts are not reset between the calls of this test, so they go 1, 2, 3.
    ASSERT_EQ(counts.results, 1);
    const std::string sid = counts.result.getString();
    ASSERT_FALSE(sid.empty());

    ApiObject withSid;
    // The result of createSession is the session id as a plain string, and the later calls must
    // pass it back as "sid".
    withSid["sid"] = sid;
    call("Auth", "getMyProfile", true, withSid);
    ASSERT_TRUE(settle());
    ASSERT_EQ(counts.results, 2);
    EXPECT_TRUE(counts.result.isKeySet("nickname"));

    call("Tips", "getTips", false, withSid);
    ASSERT_TRUE(settle());
    ASSERT_EQ(counts.results, 3);
    EXPECT_TRUE(counts.result.isArray());
    EXPECT_EQ(counts.fails + counts.listener, 0);
}

TEST_F(ApiTest, NoSecretReachesTheLog) {
    ASSERT_TRUE(ready());
    ApiObject create;
    create["deviceType"] = "phone";
    create["password"] = "hunter2-secret";
    call("Auth", "createSession", true, create);
    ASSERT_TRUE(settle());
    ASSERT_EQ(counts.results, 1);
    const std::string sid = counts.result.getString();

    // The secrets sit at different depths and one key is written with a capital, "Password", so a
    // filter for the top level or for exact case would not be enough.
    ASSERT_TRUE(server.replyResult(
        "Tips.echo", R"({"sid":"sid-4711","profile":{"accessToken":"tok-0815","Password":"pw-1234"},)"
                     R"("authKey":"key-9999","text":"visible"})"));
    call("Tips", "echo", true);
    ASSERT_TRUE(server.replyBody("Tips.echo", R"({"type":"jsonwsp/fault","sid":"sid-4712"})"));
    call("Tips", "echo", false);
    ASSERT_TRUE(settle());

    EXPECT_TRUE(log().contains("--- api call createSession resp: "));
    EXPECT_TRUE(log().contains("--- api call echo resp: "));
    // Shows that the reply itself was logged; without it, a log that left out the whole reply
    // would pass the checks below.
    EXPECT_TRUE(log().contains("visible"));
    // The first entry was a bare string result with no key beside it, so key names alone could not
    // have hidden it.
    for (const std::string& secret : {sid, std::string("hunter2-secret"), std::string("sid-4711"),
                                     std::string("tok-0815"), std::string("pw-1234"), std::string("key-9999"),
                                     std::string("sid-4712")}) {
        SCOPED_TRACE(secret);
        EXPECT_FALSE(log().contains(secret));
        EXPECT_EQ(server.log().find(secret), std::string::npos);
    }
}

TEST_F(ApiTest, TheProcessInstanceIsOne) {
    EXPECT_EQ(Api::getInstance(), Api::getInstance());
    // The fixture's own facade is a separate object, so these tests do not change the state of the
    // shared one.
    EXPECT_NE(Api::getInstance(), &api);
}

}  // namespace
