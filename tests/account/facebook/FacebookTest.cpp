/*
 * Tests the Facebook wrapper between a scripted plug-in and a scripted server. A log-in first asks
 * the plug-in; when that succeeds, the access token goes to the server, whose code decides which
 * of the caller's callbacks runs. The main table crosses the three plug-in outcomes with the four
 * server outcomes. The tests after it look at who is waiting: the callbacks of one request must
 * not run for another, and answers that nobody asked for are only logged. Friend lists and graph
 * answers reach the ok callback of a waiting log-in too, and the token must stay out of the log.
 */
#include "AccountFixture.h"

#include "account/facebook/Facebook.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using account_test::AccountFixture;
using zv::Facebook;

const char* kLoginFB = "Auth.loginFB";
// A token the fake server hands a roster player with Facebook.
const char* kGoodToken = "fb-token-102";
// The Code0 rows rely on the server refusing this token by itself; no reply is scripted for them.
const char* kUnknownToken = "fb-token-unknown-77";

enum class Plugin { Ok, Fail, Cancel };
// Code1 and Code2 both mean success to the caller and Code0 a refusal. With Dropped the request
// arrives but its answer does not come back.
enum class Server { Code1, Code2, Code0, Dropped };

struct Row {
    const char* name;
    Plugin plugin;
    Server server;
    // Calls expected of each callback over the whole exchange. Both can be zero, as a lost answer
    // calls neither.
    int ok;
    int fail;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// The server column matters only where the plug-in succeeds; in the Fail and Cancel rows nothing
// is sent and fail runs once. PluginOkDropped is the one row with 0 and 0, because a lost answer
// is counted by the fixture and not handed to the caller.
const Row kRows[] = {
    {"PluginOkCode1", Plugin::Ok, Server::Code1, 1, 0},     {"PluginOkCode2", Plugin::Ok, Server::Code2, 1, 0},
    {"PluginOkCode0", Plugin::Ok, Server::Code0, 0, 1},     {"PluginOkDropped", Plugin::Ok, Server::Dropped, 0, 0},
    {"PluginFailCode1", Plugin::Fail, Server::Code1, 0, 1}, {"PluginFailCode2", Plugin::Fail, Server::Code2, 0, 1},
    {"PluginFailCode0", Plugin::Fail, Server::Code0, 0, 1}, {"PluginFailDropped", Plugin::Fail, Server::Dropped, 0, 1},
    {"CancelCode1", Plugin::Cancel, Server::Code1, 0, 1},   {"CancelCode2", Plugin::Cancel, Server::Code2, 0, 1},
    {"CancelCode0", Plugin::Cancel, Server::Code0, 0, 1},   {"CancelDropped", Plugin::Cancel, Server::Dropped, 0, 1},
};

// Counts its calls, each with a null argument.
zv::Callback counter(int& count) {
    // Holds the counter by reference, so the int has to outlive the callback and whoever keeps it.
    return [&count](void* argument) {
        EXPECT_EQ(argument, nullptr);
        ++count;
    };
}

class FacebookLoginTest : public AccountFixture, public testing::WithParamInterface<Row> {};

TEST_P(FacebookLoginTest, EachCallbackOfALogInFiresOnceAtMost) {
    const Row& row = GetParam();
    // Each server outcome is set up in its own way: Code0 by the token, Code2 by a scripted reply,
    // Dropped by losing the answer, and Code1 by nothing, since the server accepts the good token.
    const std::string token = row.server == Server::Code0 ? kUnknownToken : kGoodToken;
    if (row.server == Server::Code2) {
        ASSERT_TRUE(server.replyResult(kLoginFB, R"({"code":2})"));
    }
    if (row.server == Server::Dropped) {
        ASSERT_TRUE(server.drop(kLoginFB));
    }
    int ok = 0;
    int fail = 0;
    Facebook::getInstance()->login(counter(ok), counter(fail));
    // login() reaches the plug-in before it returns, so the call is already recorded. This stops
    // the test on a wrong count because the next line indexes the first entry.
    ASSERT_EQ(facebook.calls("login").size(), 1u);
    EXPECT_EQ(facebook.calls("login")[0].args, std::vector<std::string>{"public_profile"});

    // The plug-in's message may carry the token; the log never does.
    const std::string message = "session " + token + " ended";
    if (row.plugin == Plugin::Ok) {
        pluginLogin(true, token, message);
        // A dropped call is tried again, so five requests are awaited here instead of one.
        ASSERT_TRUE(answered(kLoginFB, row.server == Server::Dropped ? 5 : 1));
        rapidjson::Document sent = args(server.requests(kLoginFB).at(0));
        EXPECT_EQ(std::string(sent["sid"].GetString()), sid);
        EXPECT_EQ(std::string(sent["accessToken"].GetString()), token);
    } else {
        // The plug-in holds a token even though the log-in did not succeed. A request count of 0
        // then shows that the false in onLogin decided, and not the lack of a token.
        facebook.setAccessToken(token);
        const std::string reason = row.plugin == Plugin::Fail ? message : "The log-in was cancelled.";
        facebook.notify([reason](platform::FacebookObserver& observer) { observer.onLogin(false, reason); });
        pump();
        ASSERT_TRUE(settle());
        EXPECT_EQ(server.count(kLoginFB), 0u);
    }
    pump();
    EXPECT_EQ(ok, row.ok);
    EXPECT_EQ(fail, row.fail);
    if (row.server == Server::Dropped && row.plugin == Plugin::Ok) {
        EXPECT_GT(failures, 0);
    }
    // The server took the token: the session is the Facebook player's
    // (also when its answer was replaced or lost on the way).
    rapidjson::Document after = state();
    // PluginOkDropped therefore ends with fbConnected 1 and authLevel 2 although neither callback
    // ran, while PluginOkCode0 stays at 0 and 0.
    const bool linked = row.plugin == Plugin::Ok && row.server != Server::Code0;
    EXPECT_EQ(after["profile"]["fbConnected"].GetInt(), linked ? 1 : 0);
    EXPECT_EQ(after["profile"]["authLevel"].GetInt(), linked ? 2 : 0);

    // A second answer of the plug-in finds nobody waiting.
    pluginLogin(true, token);
    // The counts are read again after this wait, so callbacks that were left in place after their
    // first use would show up as a 2.
    ASSERT_TRUE(settle());
    pump();
    EXPECT_EQ(ok, row.ok);
    EXPECT_EQ(fail, row.fail);
    if (row.plugin == Plugin::Ok && row.server == Server::Dropped) {
        // The number of requests is compared exactly except after a drop, where the fixture's
        // helper judges the tries against five.
        EXPECT_TRUE(droppedTriesArrived(server.count(kLoginFB), 5));
    } else {
        EXPECT_EQ(server.count(kLoginFB), row.plugin == Plugin::Ok ? 1u : 0u);
    }
    EXPECT_TRUE(log().contains(row.plugin == Plugin::Ok ? "Facebook::onLogin: 1" : "Facebook::onLogin: 0"));
    expectNotLogged(token);
}

INSTANTIATE_TEST_SUITE_P(Rows, FacebookLoginTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

using FacebookTest = AccountFixture;

TEST_F(FacebookTest, MakingTheWrapperRegistersItAndInitialisesThePlugin) {
    EXPECT_EQ(platform::FacebookService::observer(), Facebook::getInstance());
    ASSERT_FALSE(facebook.calls().empty());
    // "init" has to be the plug-in's first recorded call, ahead of anything a test asks of it.
    EXPECT_EQ(facebook.calls()[0].method, "init");
}

TEST_F(FacebookTest, AnUnaskedLogInOnlyLogs) {
    // No login() came before, so no callbacks wait. The token is not sent on even though the
    // plug-in reports success with a good one.
    pluginLogin(true, kGoodToken, "unasked");
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.count(kLoginFB), 0u);
    EXPECT_TRUE(log().contains("Facebook::onLogin: 1 unasked"));
}

TEST_F(FacebookTest, AReloginsCallbackStaysWithItsOwnRequest) {
    // With a session already in the plug-in, relogin() sends its token straight to the server and
    // does not ask the plug-in to log in again.
    facebook.setLoggedIn(true);
    facebook.setAccessToken(kGoodToken);
    int relogged = 0;
    int reloginFailed = 0;
    Facebook::getInstance()->relogin(counter(relogged), counter(reloginFailed));
    EXPECT_TRUE(facebook.calls("login").empty());
    ASSERT_TRUE(answered(kLoginFB, 1));
    EXPECT_EQ(relogged, 1);
    EXPECT_TRUE(log().contains("Facebook::onLogin: 1 relogin after changing server"));

    // A later log-in with callbacks of its own.
    int ok = 0;
    int fail = 0;
    Facebook::getInstance()->login(counter(ok), counter(fail));
    pluginLogin(true, kGoodToken);
    ASSERT_TRUE(answered(kLoginFB, 2));
    EXPECT_EQ(ok, 1);
    // Still 1: the re-login's callback was used up by its own answer, so the later log-in did not
    // run it a second time.
    EXPECT_EQ(relogged, 1);

    // A refused re-login reaches its own failure callback alone.
    facebook.setAccessToken(kUnknownToken);
    int second = 0;
    int secondFailed = 0;
    Facebook::getInstance()->relogin(counter(second), counter(secondFailed));
    ASSERT_TRUE(answered(kLoginFB, 3));
    EXPECT_EQ(secondFailed, 1);
    EXPECT_EQ(second, 0);
    // The refusal belongs to the third request. The counters of the first two stay where they
    // were: relogged and ok at 1, fail and reloginFailed at 0.
    EXPECT_EQ(fail, 0);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(relogged, 1);
    EXPECT_EQ(reloginFailed, 0);
    expectNotLogged(kGoodToken);
    expectNotLogged(kUnknownToken);
}

TEST_F(FacebookTest, AFailedLogInDoesNotReachTheNextOne) {
    int firstOk = 0;
    int firstFail = 0;
    Facebook::getInstance()->login(counter(firstOk), counter(firstFail));
    // The plug-in's refusal ends the first request and must also take its callbacks off the wait.
    // Otherwise the server's refusal of the second request could raise firstFail to 2.
    pluginLogin(false, "", "denied");
    EXPECT_EQ(firstFail, 1);
    int ok = 0;
    int fail = 0;
    Facebook::getInstance()->login(counter(ok), counter(fail));
    pluginLogin(true, kUnknownToken);
    ASSERT_TRUE(answered(kLoginFB, 1));
    EXPECT_EQ(fail, 1);
    EXPECT_EQ(firstFail, 1);
    EXPECT_EQ(firstOk + ok, 0);
}

TEST_F(FacebookTest, LogoutCallsOkEvenWithNobodyLoggedIn) {
    int ok = 0;
    int fail = 0;
    EXPECT_FALSE(Facebook::getInstance()->isLoggedIn());
    // Without a session the log-out still goes to the plug-in, and ok has run by the time logout()
    // returns, as nothing is pumped or awaited in between.
    Facebook::getInstance()->logout(counter(ok), counter(fail));
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(fail, 0);
    EXPECT_EQ(facebook.count("logout"), 1u);

    facebook.setLoggedIn(true);
    facebook.setAccessToken(kGoodToken);
    EXPECT_TRUE(Facebook::getInstance()->isLoggedIn());
    EXPECT_EQ(Facebook::getInstance()->getAccessToken(), kGoodToken);
    Facebook::getInstance()->logout(counter(ok), counter(fail));
    // The counter runs on from the first log-out, hence 2.
    EXPECT_EQ(ok, 2);
    EXPECT_FALSE(Facebook::getInstance()->isLoggedIn());
}

TEST_F(FacebookTest, BothInviteAnswersCallDoneWhateverTheResult) {
    int done = 0;
    // One callback serves both kinds of invite answer and is not used up by the first: the false
    // result brings done to 1, the true result through the other method to 2.
    Facebook::getInstance()->inviteFriends(counter(done));
    ASSERT_EQ(facebook.calls("invite").size(), 1u);
    EXPECT_EQ(facebook.calls("invite")[0].args,
              (std::vector<std::string>{Facebook::kAppLinkUrl, Facebook::kInvitePreviewUrl}));
    facebook.notify([](platform::FacebookObserver& observer) { observer.onInviteFriendsResult(false, "closed"); });
    pump();
    EXPECT_EQ(done, 1);
    facebook.notify(
        [](platform::FacebookObserver& observer) { observer.onInviteFriendsWithInviteIdsResult(true, "sent"); });
    pump();
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(log().contains("GOT ON_INVITE_FRIENDS callback"));
    EXPECT_TRUE(log().contains("GOT ON_INVITE_FRIENDS_WITH_INVITE_IDS callback"));
}

TEST_F(FacebookTest, FriendsAndGraphAnswersReachOnlyAWaitingLogIn) {
    facebook.setAccessToken(kGoodToken);
    facebook.setFriends({{"fb105", "Edda Moor", "https://h/e.png"}, {"fb101", "Ada Lind", ""}});
    const auto fetched = [](platform::FacebookObserver& observer) { observer.onFetchFriends(true, ""); };
    const auto invitable = [](platform::FacebookObserver& observer) {
        observer.onAPI("/me/invitable_friends", R"({"data":[],"access_token":"fb-token-102"})");
    };
    // Nobody waits yet, so these two answers must not even make the wrapper ask the plug-in for
    // its friends.
    facebook.notify(fetched);
    facebook.notify(invitable);
    pump();
    EXPECT_EQ(facebook.count("getFriends"), 0u);

    std::vector<std::string> seen;
    Facebook::getInstance()->login(
        [&seen](void* argument) {
            // The argument is null for a graph answer and points to the list of users for fetched
            // friends. The ids are copied out during the call, so nothing here relies on the list
            // afterwards.
            if (!argument) {
                seen.push_back("null");
                return;
            }
            for (const auto& user : *static_cast<std::vector<platform::FacebookUser>*>(argument))
                seen.push_back(user.id);
        },
        {});
    facebook.notify(fetched);
    facebook.notify(invitable);
    pump();
    // The ids come in the plug-in's order and are followed by the graph answer's null, so the
    // first answer left the callback in place for the second.
    EXPECT_EQ(seen, (std::vector<std::string>{"fb105", "fb101", "null"}));
    EXPECT_TRUE(log().contains("GOT ON_FETCH_FRIENDS callback"));
    EXPECT_TRUE(log().contains("GOT ON_API callback"));
    // The graph answer carries the token inside its JSON, which is why that text must not be
    // logged as it came.
    expectNotLogged(kGoodToken);
}

}  // namespace
