// The check every account-screen test ends with: no secret of the run in
// any log. Here it is shown to find what it must, and to say where.
#include "FriendsAppFixture.h"

#include "support/SecretLogs.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testing_support::NamedLog;
using testing_support::noSecretsIn;
using testing_support::Secret;

TEST(SecretLogsTest, EachLoggedSecretIsNamedWithItsLogAndMasked) {
    const std::vector<NamedLog> logs = {
        testing_support::logOf("engine log", "GET /api ok\nsid=s-123 sent\n"),
        {"Java part", {"crashlyticLog(\"token t-9 and t-9\")"}},
    };
    const struct {
        const char* what;
        std::vector<Secret> secrets;
        bool clean;
        std::vector<std::string> said;    // in the message
        std::vector<std::string> unsaid;  // never in it
    } cases[] = {
        {"absent", {{"password", "pw-1"}}, true, {}, {}},
        {"in the text log", {{"session id", "s-123"}}, false, {"engine log: session id in: sid=<session id> sent"},
         {"s-123"}},
        {"twice on a line", {{"access token", "t-9"}}, false,
         {"Java part: access token in: crashlyticLog(\"token <access token> and <access token>\")"}, {"t-9"}},
        {"empty", {{"password", ""}}, false, {"password is empty"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const testing::AssertionResult result = noSecretsIn(c.secrets, logs);
        EXPECT_EQ(static_cast<bool>(result), c.clean);
        const std::string message = result.message();
        for (const std::string& text : c.said) EXPECT_NE(message.find(text), std::string::npos) << message;
        for (const std::string& text : c.unsaid) EXPECT_EQ(message.find(text), std::string::npos) << message;
    }
}

class SecretLogsOnTheServerTest : public friends_test::FriendsAppFixture {};

// The logs of a run: the engine's, every Java call with its arguments and
// the fake server's; the session's secrets include the roster's tokens.
TEST_F(SecretLogsOnTheServerTest, TheRunsLogsAndSecretsAreAllSearched) {
    facebook.setAccessToken("fb-token-55");
    const std::vector<Secret> secrets = testing_support::sessionSecrets(sid, facebook, server);
    std::vector<std::string> what;
    for (const Secret& secret : secrets) what.push_back(secret.what);
    EXPECT_NE(std::find(what.begin(), what.end(), "session id"), what.end());
    EXPECT_NE(std::find(what.begin(), what.end(), "access token"), what.end());
    EXPECT_GT(what.size(), 2u) << "no roster tokens";

    const std::vector<NamedLog> logs = testing_support::logsOf(log(), java, server);
    ASSERT_EQ(logs.size(), 3u);
    EXPECT_TRUE(noSecretsIn(secrets, logs));
    engine::log("a careless line with %s", sid.c_str());
    const testing::AssertionResult caught = noSecretsIn(secrets, testing_support::logsOf(log(), java, server));
    EXPECT_FALSE(caught);
    EXPECT_NE(std::string(caught.message()).find("engine log: session id in: a careless line with <session id>"),
              std::string::npos)
        << caught.message();
    // The run's own check at its end would fail too; the line goes.
    log().clear();
}

}  // namespace
