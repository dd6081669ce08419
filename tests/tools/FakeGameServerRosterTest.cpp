// The fake game server's roster: invitations accepted at once or answered
// later by the tests, the pretend invitation for an e-mail of nobody, the
// friends list's records and scripted "refreshFbFriends" codes.
#include "support/FakeGameServer.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

using testing_support::FakeGameServer;

namespace {

size_t appendBody(char* data, size_t size, size_t count, void* target) {
    // libcurl may deliver one response in several calls, so the text is appended. Returning any
    // other number than the bytes received would abort the transfer.
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

const char* kAuthPath = "/api/v.3/auth/jsonwsp";
const char* kFriendsPath = "/api/v.3/friends/jsonwsp";

// GoogleTest builds a new fixture for each test, so roster settings, friends and scripted codes do
// not carry over. `sid` is the session that code() and state() use.
class FakeGameServerRosterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.isRunning()) << server.startError();
        // createSession answers with the session id itself, not an object with a code, so this
        // calls result() directly.
        sid = result(kAuthPath, "Auth", "createSession", R"({"deviceType":"phone"})").GetString();
        // A fatal failure in SetUp() skips the test body, so the tests can rely on a logged-in
        // session.
        ASSERT_EQ(code(kAuthPath, "Auth", "loginFB", R"(,"accessToken":"fb-token-102")"), 1);
    }

    // The "result" of one call; null when the call failed.
    rapidjson::Value& result(const char* path, const std::string& service, const std::string& method,
                             const std::string& argsJson) {
        // The arguments are pasted in unescaped and must be a complete JSON object.
        const std::string body = R"({"type":"jsonwsp/request","version":"1.0","servicename":")" + service +
                                 R"(","methodname":")" + method + R"(","args":)" + argsJson + "}";
        std::string text;
        CURL* curl = curl_easy_init();
        if (curl) {
            const std::string url = server.url(path);
            curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
            // Keeps a proxy set in the environment from taking the loopback request.
            curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(curl, CURLOPT_TIMEOUT, 15L);
            // Certificate checks stay on, and the server's own CA file lets them pass.
            curl_easy_setopt(curl, CURLOPT_CAINFO, server.caFile().c_str());
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &text);
            // Makes the request a POST. libcurl keeps only the pointer, so `body` has to outlive
            // the transfer.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
            // The outcome is not checked here: a transfer that brings no text fails to parse below
            // and yields null.
            curl_easy_perform(curl);
            curl_easy_cleanup(curl);
        }
        // Each call overwrites `reply`, so a reference returned by an earlier call must not be
        // used after the next one.
        reply.Parse(text.c_str());
        // The function returns a reference, so the null value needs static storage. It is reset
        // each time because callers can change it.
        static rapidjson::Value none;
        none.SetNull();
        if (reply.HasParseError() || !reply.IsObject() || !reply.HasMember("result")) return none;
        return reply["result"];
    }

    int code(const char* path, const std::string& service, const std::string& method, const std::string& members) {
        // `members` continues the object after the session id and so begins with a comma. With
        // ,"userName":"Ada" the arguments become {"sid":"...","userName":"Ada"}.
        rapidjson::Value& value = result(path, service, method, R"({"sid":")" + sid + "\"" + members + "}");
        // -1 stands for a missing or non-integer code, so a failed call cannot pass for an
        // expected answer.
        return value.IsObject() && value.HasMember("code") && value["code"].IsInt() ? value["code"].GetInt() : -1;
    }

    int addFriend(const std::string& userName) {
        return code(kFriendsPath, "Friends", "addFriend", R"(,"userName":")" + userName + "\"");
    }

    rapidjson::Document state() {
        rapidjson::Document document;
        // Each call parses a new snapshot. Documents taken earlier keep showing the state from
        // before an action.
        document.Parse(server.sessionState(sid).c_str());
        return document;
    }

    // The session's friend record of `id`, or null.
    static const rapidjson::Value* friendOf(const rapidjson::Document& state, const char* id) {
        // The returned pointer leads into `state` and is valid only as long as that document.
        for (const auto& record : state["friends"].GetArray())
            if (std::string(record["id"].GetString()) == id) return &record;
        return nullptr;
    }

    // The stage of the session's feed game against `id`; empty when none.
    static std::string feedStage(const rapidjson::Document& state, const char* id) {
        // Games without a friend object are passed over, and the first match decides.
        for (const auto& game : state["games"].GetArray())
            if (game.HasMember("friend") && game["friend"].IsObject() &&
                std::string(game["friend"]["id"].GetString()) == id)
                return game["stage"].GetString();
        return {};
    }

    FakeGameServer server;
    rapidjson::Document reply;
    std::string sid;
};

TEST_F(FakeGameServerRosterTest, APlayerWhoAcceptsAtOnceBecomesAFriendWithoutAnInvitation) {
    // Set before the invitation, because the setting decides how addFriend is answered.
    ASSERT_TRUE(server.rosterAcceptsAtOnce("p105", true));
    EXPECT_EQ(addFriend("Edda"), 1);
    rapidjson::Document after = state();
    const rapidjson::Value* edda = friendOf(after, "p105");
    ASSERT_NE(edda, nullptr);
    // A null status marks a confirmed friend. A waiting one carries a string there.
    EXPECT_TRUE((*edda)["status"].IsNull());
    EXPECT_EQ(feedStage(after, "p105"), "");
    rapidjson::Document roster;
    roster.Parse(server.roster().c_str());
    EXPECT_FALSE(roster["peerFeeds"].HasMember("p105"));
}

TEST_F(FakeGameServerRosterTest, AWaitingPlayerHoldsTheInvitationInBothFeedsUntilTheyAnswer) {
    struct Case {
        bool accept;
        const char* stage;
    };
    // Stages are compared exactly, so these strings must match the server's spelling.
    const Case cases[] = {{true, "friendAcceptedInvitation"}, {false, "friendDidNoAcceptInvitation"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accept ? "accept" : "decline");
        ASSERT_TRUE(server.rosterAcceptsAtOnce("p106", false));
        EXPECT_EQ(addFriend("Femi"), 1);
        rapidjson::Document waiting = state();
        const rapidjson::Value* femi = friendOf(waiting, "p106");
        ASSERT_NE(femi, nullptr);
        EXPECT_STREQ((*femi)["status"].GetString(), "friendAwaitingResponse");
        EXPECT_EQ(feedStage(waiting, "p106"), "friendAwaitingResponse");
        rapidjson::Document roster;
        roster.Parse(server.roster().c_str());
        ASSERT_TRUE(roster["peerFeeds"].HasMember("p106"));
        // This refers into `roster`, so it must not be used once `roster` is parsed again below.
        const auto& peerGame = roster["peerFeeds"]["p106"][0];
        EXPECT_STREQ(peerGame["stage"].GetString(), "friendAccept");
        // The invited player's feed names the inviter as the friend, the mirror image of the
        // session's own feed.
        EXPECT_STREQ(peerGame["friend"]["id"].GetString(), waiting["profile"]["id"].GetString());

        ASSERT_TRUE(server.rosterAnswer("p106", c.accept));
        rapidjson::Document answered = state();
        // The old pointer still leads to the snapshot taken before the answer, so the record is
        // looked up again.
        femi = friendOf(answered, "p106");
        if (c.accept) {
            ASSERT_NE(femi, nullptr);
            EXPECT_TRUE((*femi)["status"].IsNull());
        } else {
            EXPECT_EQ(femi, nullptr);
        }
        // The session's game stays in the feed with the outcome as its stage, even after a decline
        // has removed the friend record.
        EXPECT_EQ(feedStage(answered, "p106"), c.stage);
        roster.Parse(server.roster().c_str());
        EXPECT_FALSE(roster["peerFeeds"].HasMember("p106"));
        // Both cases run in one session. Without this the second would start with the first one's
        // friend record and game.
        ASSERT_TRUE(server.patchSession(sid, R"({"friends":[],"games":[]})"));
    }
    EXPECT_FALSE(server.rosterAnswer("nobody", true));
    EXPECT_FALSE(server.rosterAcceptsAtOnce("nobody", true));
}

TEST_F(FakeGameServerRosterTest, AnEmailOfNobodyIsKeptAsAPretendInvitation) {
    EXPECT_EQ(code(kFriendsPath, "Friends", "addFriend", R"(,"email":"who@example.org")"), 11);
    // An unknown user name gets the same code as an unknown e-mail but leaves no entry, which is
    // why the size below is 1.
    EXPECT_EQ(addFriend("Nobody"), 11);
    rapidjson::Document roster;
    roster.Parse(server.roster().c_str());
    const auto& pretend = roster["pretendInvitations"];
    ASSERT_EQ(pretend.Size(), 1u);
    EXPECT_STREQ(pretend[0]["email"].GetString(), "who@example.org");
    // The temporary document from state() lives until the end of this statement, long enough for
    // the comparison.
    EXPECT_STREQ(pretend[0]["by"].GetString(), state()["profile"]["id"].GetString());
}

TEST_F(FakeGameServerRosterTest, FriendListRecordsCarryEveryMemberTheListShows) {
    ASSERT_TRUE(server.rosterAcceptsAtOnce("p101", true));
    EXPECT_EQ(addFriend("Ada"), 1);
    EXPECT_EQ(addFriend("Femi"), 1);
    // `list` refers into `reply`, so no other call may be made before the checks below are done.
    rapidjson::Value& list = result(kFriendsPath, "Friends", "getFriendList", R"({"sid":")" + sid + "\"}");
    ASSERT_TRUE(list.IsArray());
    // Only two friends are added here, so the list must hold at least two further records.
    ASSERT_GE(list.Size(), 4u);
    for (const auto& record : list.GetArray()) {
        SCOPED_TRACE(record["id"].GetString());
        // Fatal, because reading a missing member with [] trips an assertion in rapidjson.
        ASSERT_TRUE(record.HasMember("status"));
        EXPECT_TRUE(record["status"].IsNull() || record["status"].IsString());
        for (const char* member : {"image", "text", "fb_name", "email", "userName"})
            EXPECT_TRUE(record.HasMember(member) && record[member].IsString()) << member;
        EXPECT_TRUE(record.HasMember("level") && record["level"].IsInt());
        EXPECT_NE(std::string(record["image"].GetString()).find("/pictures/"), std::string::npos);
    }
}

TEST_F(FakeGameServerRosterTest, RefreshFbFriendsAnswersAScriptedCodeAndNeverLogsTheToken) {
    // A different code is scripted before each call, so the second answer cannot be a leftover of
    // the first.
    ASSERT_TRUE(server.scriptRefreshFbCode(7));
    EXPECT_EQ(code(kFriendsPath, "Friends", "refreshFbFriends", R"(,"accessToken":"fb-token-102")"), 7);
    ASSERT_TRUE(server.scriptRefreshFbCode(12));
    EXPECT_EQ(code(kFriendsPath, "Friends", "refreshFbFriends", R"(,"accessToken":"fb-token-102")"), 12);
    // SetUp() logged in with this same token, so the check covers the login's log lines as well as
    // the two refreshes.
    EXPECT_EQ(server.log().find("fb-token-102"), std::string::npos);
    EXPECT_EQ(server.log().find(sid), std::string::npos);
}

}  // namespace
