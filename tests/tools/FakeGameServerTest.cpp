// The fake game server's contract, checked with plain libcurl: what the game
// and the API suites rely on when they talk to it.
#include "ServerFetch.h"
#include "support/FakeGameServer.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

using testing_support::FakeGameServer;
using tools_test::fetch;
using tools_test::Reply;

namespace {


// Splices its three parts into the request text without escaping. argsJson must therefore be one
// complete JSON value, and service and method must hold no quotes or backslashes. With "Tips",
// "echo" and "{}" the text ends in "servicename":"Tips","methodname":"echo","args":{},"mirror":0}.
// The same inputs give the same bytes, which is what lets a test compare a recorded body with this
// string.
std::string envelope(const std::string& service, const std::string& method, const std::string& argsJson) {
    return R"({"type":"jsonwsp/request","version":"1.0","servicename":")" + service + R"(","methodname":")" +
           method + R"(","args":)" + argsJson + R"(,"mirror":0})";
}

// GoogleTest builds a new fixture object for each test, so every TEST_F gets its own server,
// started by the constructor of the member below. That is why a test can expect absolute numbers,
// such as a session count of exactly 1 after one createSession.
class FakeGameServerTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body. A server that did not start is
    // thus reported once, with its own start error, and not as a row of failed requests.
    void SetUp() override { ASSERT_TRUE(server.isRunning()) << server.startError(); }

    // Asks a description where its service is called. The checks run in this order because
    // HasMember may be used on an object only. A body that is not JSON, is not an object or has no
    // "url" gives an empty string, which the caller passes on as the URL. This is a request of its
    // own, so a test that expects an exact total of recorded requests resolves the endpoint first
    // and resets the server afterwards.
    std::string endpoint(const std::string& description) {
        Reply reply = fetch(server.url(description), server.caFile());
        rapidjson::Document document;
        document.Parse(reply.body.c_str());
        if (document.HasParseError() || !document.IsObject() || !document.HasMember("url")) return {};
        return document["url"].GetString();
    }

    // Makes two requests: a fetch of the description at path, then a POST of the envelope to the
    // URL found there. Passing the body pointer to fetch is what makes the second one a POST. A
    // script or hold set on "Service.method" touches the second request alone, while one set on
    // the description path would meet the first.
    Reply call(const std::string& service, const std::string& path, const std::string& method,
               const std::string& argsJson) {
        const std::string url = endpoint(path);
        const std::string body = envelope(service, method, argsJson);
        return fetch(url, server.caFile(), &body, {"Ladon-Proxy-Path: " + url, "Accept-Encoding: gzip"});
    }

    // A rapidjson document can be moved but not copied, so it leaves here by move. Parse copies
    // the strings into the document's own memory, which lets the result outlive the reply. A body
    // that is not JSON leaves a null root, and indexing that is a rapidjson assertion, so callers
    // that are unsure test IsObject first.
    rapidjson::Document parse(const Reply& reply) {
        rapidjson::Document document;
        document.Parse(reply.body.c_str());
        return document;
    }

    FakeGameServer server;
};

// Description paths, relative to the server's root. The same text serves as the target when a test
// scripts the answer to the description itself.
const char* kAuth = "/spec/v.3/api-auth-jsonwsp.json";
const char* kTips = "/spec/v.3/api-tips-jsonwsp.json";

TEST_F(FakeGameServerTest, ServesTheSevenDescriptionsOverVerifiedHttps) {
    const std::vector<std::pair<std::string, std::string>> services = {
        {"/spec/v.3/api-auth-jsonwsp.json", "Auth"},
        {"/spec/v.3/api-game-jsonwsp.json", "Game"},
        {"/spec/v.3/api-friends-jsonwsp.json", "Friends"},
        {"/spec/v.3/api-game-with-friend-jsonwsp.json", "GameWithFriend"},
        {"/spec/v.3/api-purchases-jsonwsp.json", "Purchases"},
        {"/spec/v.3/api-tips-jsonwsp.json", "Tips"},
        {"/spec/v.3/api-logging-jsonwsp.json", "Logging"},
    };
    EXPECT_EQ(server.address(), "127.0.0.1:" + std::to_string(server.port()));
    for (const auto& [path, name] : services) {
        SCOPED_TRACE(path);
        Reply reply = fetch(server.url(path), server.caFile());
        ASSERT_TRUE(reply.performed);
        EXPECT_EQ(reply.status, 200);
        rapidjson::Document description = parse(reply);
        ASSERT_TRUE(description.IsObject());
        EXPECT_STREQ(description["servicename"].GetString(), name.c_str());
        // rfind with a start position of 0 can match at index 0 only, so this is a prefix test: 0
        // when the service URL begins with this server's root, npos otherwise. The same idiom is
        // used for the picture addresses and the socket handshake.
        EXPECT_EQ(std::string(description["url"].GetString()).rfind(server.url("/"), 0), 0u);
    }
}

TEST_F(FakeGameServerTest, ItsCertificateIsTrustedOnlyThroughItsOwnAuthority) {
    // /dev/null holds no certificates, so as the authority file it leaves curl nothing to verify
    // the server with. The transfer fails in the TLS handshake, before there is an HTTP status,
    // and shows up as performed being false.
    Reply reply = fetch(server.url(kAuth), "/dev/null");
    EXPECT_FALSE(reply.performed);
}

TEST_F(FakeGameServerTest, SessionMethodsKeepStatePerSessionId) {
    Reply created = call("Auth", kAuth, "createSession", R"({"deviceType":"phone","deviceInfo":{}})");
    ASSERT_EQ(created.status, 200);
    rapidjson::Document session = parse(created);
    ASSERT_TRUE(session.IsObject());
    EXPECT_STREQ(session["type"].GetString(), "jsonwsp/response");
    ASSERT_TRUE(session["result"].IsString());
    const std::string sid = session["result"].GetString();
    EXPECT_FALSE(sid.empty());
    EXPECT_EQ(server.sessionCount(), 1);

    // The session id goes into the JSON as it is, without escaping. This string is a whole
    // argument object; the purchases test uses the same name for a bare member without braces.
    const std::string withSid = R"({"sid":")" + sid + R"("})";
    rapidjson::Document checked = parse(call("Auth", kAuth, "checkSession", withSid));
    EXPECT_EQ(checked["result"]["code"].GetInt(), 1);
    // checkSession treats an unknown session as an ordinary outcome and answers with code 2 in a
    // result. getTips, at the end of this test, answers the same id with a fault and no result.
    rapidjson::Document refused = parse(call("Auth", kAuth, "checkSession", R"({"sid":"nobody"})"));
    EXPECT_EQ(refused["result"]["code"].GetInt(), 2);

    rapidjson::Document profile = parse(call("Auth", kAuth, "getMyProfile", withSid));
    ASSERT_TRUE(profile["result"].IsObject());
    EXPECT_TRUE(profile["result"].HasMember("id"));
    EXPECT_TRUE(profile["result"]["powerUps"].IsObject());

    rapidjson::Document tips = parse(call("Tips", kTips, "getTips", withSid));
    ASSERT_TRUE(tips["result"].IsArray());
    const auto before = tips["result"].Size();
    // Guards two later steps: reading element 0 below, and before - 1, which is unsigned and would
    // wrap to a huge number if there were no tips. Comparing with the earlier size keeps the test
    // independent of how many tips a session starts with.
    ASSERT_GT(before, 0u);
    const std::string firstId = tips["result"][0]["id"].GetString();
    call("Tips", kTips, "dismissTip", R"({"sid":")" + sid + R"(","id":")" + firstId + R"("})");
    rapidjson::Document after = parse(call("Tips", kTips, "getTips", withSid));
    EXPECT_EQ(after["result"].Size(), before - 1);

    // A session the server does not know gets a fault, not a result.
    rapidjson::Document stranger = parse(call("Tips", kTips, "getTips", R"({"sid":"nobody"})"));
    EXPECT_STREQ(stranger["type"].GetString(), "jsonwsp/fault");
    EXPECT_FALSE(stranger.HasMember("result"));
}

TEST_F(FakeGameServerTest, EveryPictureInAReplyIsHostedAtItsOwnAddress) {
    // The document returned by parse is a temporary that lives until the end of this statement.
    // Storing the id in a std::string copies it in time; a const char* would point into freed
    // memory from the next line on.
    const std::string sid = parse(call("Auth", kAuth, "createSession", R"({"deviceType":"phone"})"))["result"].GetString();
    const std::string withSid = R"({"sid":")" + sid + R"("})";
    // Collects picture addresses from the profile, default avatars, topics, friends and games, so
    // that one loop at the end can put all of them through the same two checks.
    std::vector<std::string> urls;
    rapidjson::Document profile = parse(call("Auth", kAuth, "getMyProfile", withSid));
    urls.push_back(profile["result"]["image"].GetString());
    rapidjson::Document avatars = parse(call("Auth", kAuth, "getDefaultAvatars", withSid));
    for (const auto& url : avatars["result"].GetArray()) urls.push_back(url.GetString());
    rapidjson::Document topics =
        parse(call("GameWithFriend", "/spec/v.3/api-game-with-friend-jsonwsp.json", "getTopicPictures", withSid));
    // Has to be fatal, because the next line reads index 29, the last of the 30. That one picture
    // stands for the whole topic list among the addresses checked below.
    ASSERT_EQ(topics["result"].Size(), 30u);
    urls.push_back(topics["result"][29].GetString());
    rapidjson::Document friends = parse(call("Friends", "/spec/v.3/api-friends-jsonwsp.json", "getFriendList", withSid));
    ASSERT_EQ(friends["result"].Size(), 4u);
    std::vector<std::string> friendIds;
    for (const auto& record : friends["result"].GetArray()) {
        urls.push_back(record["image"].GetString());
        friendIds.push_back(record["id"].GetString());
    }
    rapidjson::Document games =
        parse(call("GameWithFriend", "/spec/v.3/api-game-with-friend-jsonwsp.json", "getCurrentGames", withSid));
    // Every session starts with a challenge and a game with results.
    ASSERT_TRUE(games["result"].IsArray());
    ASSERT_EQ(games["result"].Size(), 2u);
    EXPECT_STREQ(games["result"][0]["stage"].GetString(), "challenged");
    EXPECT_STREQ(games["result"][1]["stage"].GetString(), "results");
    for (const auto& record : games["result"].GetArray()) {
        urls.push_back(record["friend"]["image"].GetString());
        // The world agrees: every game's friend is in the friend list.
        const std::string friendId = record["friend"]["id"].GetString();
        EXPECT_NE(std::find(friendIds.begin(), friendIds.end(), friendId), friendIds.end()) << friendId;
    }
    for (const auto& url : urls) {
        // The prefix includes the server's own scheme, host and port, so an address on another
        // host fails here even if it could be fetched. The fetch that follows shows that the
        // picture is really served and not merely named.
        EXPECT_EQ(url.rfind(server.url("/pictures/iphone5/"), 0), 0u) << url;
        EXPECT_EQ(fetch(url, server.caFile()).status, 200) << url;
    }
}

TEST_F(FakeGameServerTest, ASessionsStateCanBeReadAndPatched) {
    const std::string sid = parse(call("Auth", kAuth, "createSession", R"({"deviceType":"phone"})"))["result"].GetString();
    rapidjson::Document state;
    state.Parse(server.sessionState(sid).c_str());
    ASSERT_TRUE(state.IsObject());
    // The starting point for the log-in test as well: a new session has level 0 and no linked
    // player, and the second of its four friends is the one with a status.
    EXPECT_EQ(state["profile"]["authLevel"].GetInt(), 0);
    ASSERT_EQ(state["friends"].Size(), 4u);
    EXPECT_TRUE(state["friends"][0]["status"].IsNull());
    EXPECT_STREQ(state["friends"][1]["status"].GetString(), "friendAccept");
    EXPECT_TRUE(state["friends"][2]["status"].IsNull());
    EXPECT_TRUE(state["friends"][3]["status"].IsNull());
    EXPECT_TRUE(state["fbPlayer"].IsNull());

    // Profile members and whole lists are patched in one call. The friends list is replaced and
    // not extended, so four entries become one. The entry sent has just an id and a status, yet
    // the state read back below also has a userName, so the server fills in the rest of the record
    // from the id.
    ASSERT_TRUE(server.patchSession(sid, R"({"profile":{"authLevel":1,"nickname":"Me"},"expiredTokens":["t1"],)"
                                         R"("friends":[{"id":"p106","status":"friendAwaitingResponse"}]})"));
    // Parsing into the same document again replaces its root. Any reference taken from the state
    // before the patch must not be used after this line.
    state.Parse(server.sessionState(sid).c_str());
    EXPECT_EQ(state["profile"]["authLevel"].GetInt(), 1);
    EXPECT_STREQ(state["profile"]["nickname"].GetString(), "Me");
    EXPECT_STREQ(state["expiredTokens"][0].GetString(), "t1");
    ASSERT_EQ(state["friends"].Size(), 1u);
    EXPECT_STREQ(state["friends"][0]["userName"].GetString(), "Femi");

    // A patch with a member of the wrong type is refused: expiredTokens must be a list, as in the
    // patch above. An unknown session is refused too. Reading the state of an unknown id, or of
    // one with a path step in it, gives an empty string.
    EXPECT_FALSE(server.patchSession(sid, R"({"expiredTokens":"t1"})"));
    EXPECT_FALSE(server.patchSession("feed", "{}"));
    EXPECT_TRUE(server.sessionState("feed").empty());
    EXPECT_TRUE(server.sessionState("../x").empty());

    rapidjson::Document world;
    world.Parse(server.world().c_str());
    ASSERT_TRUE(world["roster"].IsArray());
    int withFacebook = 0;
    // Counts the players that carry a token, the ones a test can log in as. The check is a lower
    // bound, so the roster can grow without breaking it.
    for (const auto& player : world["roster"].GetArray()) withFacebook += player.HasMember("token") ? 1 : 0;
    EXPECT_GE(withFacebook, 2);
}

TEST_F(FakeGameServerTest, AFacebookLogInMakesTheSessionThePlayersAndUnlocksAddingFriends) {
    const std::string sid = parse(call("Auth", kAuth, "createSession", R"({"deviceType":"phone"})"))["result"].GetString();
    const char* friendsPath = "/spec/v.3/api-friends-jsonwsp.json";
    // Sends the session id plus extra members and returns the result's code. The extra text is
    // placed right after the closing quote of the id, so it must be empty or begin with a comma:
    // ,"userName":"Ada" gives {"sid":"...","userName":"Ada"}. A fault has no result and would trip
    // a rapidjson assertion here, so the helper suits only methods that answer with a code.
    const auto code = [&](const std::string& service, const char* path, const std::string& method,
                          const std::string& members) {
        rapidjson::Document reply = parse(call(service, path, method, R"({"sid":")" + sid + "\"" + members + "}"));
        return reply["result"]["code"].GetInt();
    };
    // Sent before the log-in on purpose: the same request answers 2 here and 1 further down, once
    // the session is linked to a player. The order of these calls is what the test is about.
    EXPECT_EQ(code("Friends", friendsPath, "addFriend", R"(,"userName":"Ada")"), 2);
    EXPECT_EQ(code("Auth", kAuth, "loginFB", R"(,"accessToken":"nobody")"), 0);
    EXPECT_EQ(code("Auth", kAuth, "loginFB", R"(,"accessToken":"fb-token-102")"), 1);
    rapidjson::Document state;
    state.Parse(server.sessionState(sid).c_str());
    EXPECT_EQ(state["profile"]["fbConnected"].GetInt(), 1);
    // The log-in takes the level from 0 to 2 and links player p102, the owner of the token just
    // sent. The refused token on the line before the successful one answers 0.
    EXPECT_EQ(state["profile"]["authLevel"].GetInt(), 2);
    EXPECT_STREQ(state["fbPlayer"].GetString(), "p102");
    EXPECT_EQ(code("Friends", friendsPath, "addFriend", R"(,"userName":"Ada")"), 1);
    EXPECT_EQ(code("Friends", friendsPath, "addFriend", R"(,"userName":"Bram")"), 3);
    // An address without an at sign answers 0, while a well-formed one that leads to no new friend
    // answers 11, so the two cases can be told apart by code alone.
    EXPECT_EQ(code("Friends", friendsPath, "addFriend", R"(,"email":"no-at-sign")"), 0);
    EXPECT_EQ(code("Friends", friendsPath, "addFriend", R"(,"email":"who@example.org")"), 11);
    // The first refresh changes what the second one sees, so equal requests answer 1 and then 2.
    // Swapping or removing one of these lines changes the codes expected after it.
    EXPECT_EQ(code("Friends", friendsPath, "refreshFbFriends", R"(,"accessToken":"fb-token-102")"), 1);
    EXPECT_EQ(code("Friends", friendsPath, "refreshFbFriends", R"(,"accessToken":"fb-token-102")"), 2);
    EXPECT_EQ(code("Friends", friendsPath, "refreshFbFriends", R"(,"accessToken":"x")"), 0);
    // Expiry is set by listing the token in the session's state. The token that worked a moment
    // ago now answers 3, which differs from the 0 given for a token the server does not know.
    ASSERT_TRUE(server.patchSession(sid, R"({"expiredTokens":["fb-token-102"]})"));
    EXPECT_EQ(code("Friends", friendsPath, "refreshFbFriends", R"(,"accessToken":"fb-token-102")"), 3);
}

TEST_F(FakeGameServerTest, PurchasesReportsAndTimingsAreRecordedPerSession) {
    const char* purchases = "/spec/v.3/api-purchases-jsonwsp.json";
    const std::string sid =
        parse(call("Auth", kAuth, "createSession", R"({"deviceType":"phone"})"))["result"].GetString();
    // A bare member without braces, so that it can close an argument object that already has
    // members. The text in front of it must therefore end with a comma.
    const std::string withSid = R"("sid":")" + sid + "\"";

    // The configuration is a string whose content is JSON with escapes.
    rapidjson::Document list = parse(call("Purchases", purchases, "getProductList", "{" + withSid + "}"));
    ASSERT_TRUE(list["result"].IsString());
    const std::string configuration = list["result"].GetString();
    // The outer parse has already removed one layer of escaping, so these are looked for in the
    // inner JSON text. The C++ literal "\\n" is the two characters backslash and n, not a line
    // break. If the server sent the configuration without inner escapes, a client's second round
    // of decoding would go untested.
    for (const char* escape : {"\\\\", "\\n", "\\/", "\\u"})
        EXPECT_NE(configuration.find(escape), std::string::npos) << escape;
    rapidjson::Document decoded;
    decoded.Parse(configuration.c_str());
    ASSERT_TRUE(decoded.IsObject());
    EXPECT_EQ(decoded["products"].Size(), 3u);

    const std::string receipt = R"({"receipt":{"orderId":"X1","productId":"com.zevolant.powerups.12",)"
                                R"("priceValue":2.99,"currencyCode":"EUR"},)" + withSid + "}";
    rapidjson::Document first = parse(call("Purchases", purchases, "verifyPurchase", receipt));
    EXPECT_EQ(first["result"]["status"]["code"].GetInt(), 1);
    EXPECT_STREQ(first["result"]["productId"].GetString(), "com.zevolant.powerups.12");
    // The profile starts with 3 of this power-up and the purchase adds 12, so 15 is expected. The
    // doubleDown check near the end of the test expects the same sum for another power-up.
    EXPECT_EQ(first["result"]["updatedProfile"]["powerUps"]["copyCat"].GetInt(), 3 + 12);
    // The identical receipt is answered with code 0 the second time. The reports below list both
    // attempts, but the profile there still shows 3 + 12 and not 3 + 24, so the repeat adds
    // nothing.
    rapidjson::Document again = parse(call("Purchases", purchases, "verifyPurchase", receipt));
    EXPECT_EQ(again["result"]["status"]["code"].GetInt(), 0);

    for (const auto& [method, args] : std::vector<std::pair<std::string, std::string>>{
             {"saveReferrer", R"({"utm_source":"play",)" + withSid + "}"},
             {"saveDeviceToken", R"({"deviceToken":"t-1",)" + withSid + "}"},
             {"pushNotificationPingback", R"({"msgId":"4",)" + withSid + "}"}}) {
        rapidjson::Document answer = parse(call("Auth", kAuth, method, args));
        EXPECT_EQ(answer["result"]["code"].GetInt(), 1) << method;
    }
    rapidjson::Document timing = parse(call("Logging", "/spec/v.3/api-logging-jsonwsp.json", "saveMixedTiming",
                                            R"({"id":"1","appLoadingLogs":[],"quizLoadingLogs":[],)" + withSid + "}"));
    EXPECT_EQ(timing["result"]["code"].GetInt(), 1);

    rapidjson::Document reports;
    reports.Parse(server.reports(sid).c_str());
    ASSERT_TRUE(reports.IsObject());
    EXPECT_STREQ(reports["referrers"][0]["utm_source"].GetString(), "play");
    // The session id is taken out before the arguments are stored, so a report holds just what was
    // reported.
    EXPECT_FALSE(reports["referrers"][0].HasMember("sid"));
    // Device tokens are kept as plain strings, whereas referrers, pingbacks and timings are kept
    // as objects with their members.
    EXPECT_STREQ(reports["deviceTokens"][0].GetString(), "t-1");
    EXPECT_STREQ(reports["pingbacks"][0]["msgId"].GetString(), "4");
    EXPECT_STREQ(reports["timings"][0]["id"].GetString(), "1");
    EXPECT_EQ(reports["purchases"].Size(), 2u);
    EXPECT_EQ(reports["profile"]["powerUps"]["doubleDown"].GetInt(), 3 + 12);
    EXPECT_TRUE(server.reports("0123abcd").empty());
    EXPECT_TRUE(server.reports("../x").empty());
}

TEST_F(FakeGameServerTest, CheckSessionTakesTheSpanArraysOfAKnownSession) {
    const std::string sid = parse(call("Auth", kAuth, "createSession", R"({"deviceType":"phone"})"))["result"].GetString();
    struct Case {
        const char* name;
        std::string args;
        const char* answer;  // the "code", or null for a fault
    };
    // The timestamps come in pairs, a begin and an end for each duration. In the two-span case
    // 4000 - 1000 = 3000 and 5500 - 5000 = 500, matching the durations sent. The values travel as
    // strings; the last case sends a number and gets a fault. A missing session id counts as an
    // unknown session and answers 2.
    const std::vector<Case> cases = {
        {"known, no spans", R"({"sid":")" + sid + R"("})", "1"},
        {"known, empty spans", R"({"sid":")" + sid + R"(","activityDuration":[],"activityTimestamp":[]})", "1"},
        {"known, two spans",
         R"({"sid":")" + sid +
             R"(","activityDuration":["3000","500"],"activityTimestamp":["1000","4000","5000","5500"]})",
         "1"},
        {"unknown, with spans", R"({"sid":"nobody","activityDuration":["1"],"activityTimestamp":["1","2"]})", "2"},
        {"no sid", "{}", "2"},
        {"spans as numbers", R"({"sid":")" + sid + R"(","activityDuration":[3000]})", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rapidjson::Document reply = parse(call("Auth", kAuth, "checkSession", c.args));
        ASSERT_TRUE(reply.IsObject());
        if (c.answer) {
            ASSERT_TRUE(reply.HasMember("result"));
            EXPECT_EQ(reply["result"]["code"].GetInt(), std::stoi(c.answer));
        } else {
            EXPECT_STREQ(reply["type"].GetString(), "jsonwsp/fault");
        }
    }
    auto checks = server.requests("Auth.checkSession");
    // Every case leaves one record, including the one that ends in a fault. The requests go out
    // one after another, so record 2 belongs to the third case, and its body must still hold the
    // timestamps exactly as they were sent.
    ASSERT_EQ(checks.size(), cases.size());
    EXPECT_NE(checks[2].body.find(R"("activityTimestamp":["1000","4000","5000","5500"])"), std::string::npos);
}

TEST_F(FakeGameServerTest, AHeldAnswerWaitsForItsRelease) {
    // Resolved before any hold is set and kept in locals of the test, because the lambdas below
    // capture them by reference and run on another thread.
    const std::string url = endpoint(kTips);
    const std::string body = envelope("Tips", "echo", R"({"k":"held"})");
    const struct {
        const char* target;
        std::function<Reply()> fetchIt;
        const char* answer;  // in the body once released
    } cases[] = {
        {"Tips.echo", [&] { return fetch(url, server.caFile(), &body); }, R"("k":"held")"},
        {"/pictures/iphone5/held.png", [&] { return fetch(server.url("/pictures/iphone5/held.png"), server.caFile()); },
         "PNG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // The 60 seconds are far longer than the waits in this loop, so it is the release and not
        // the expiry that lets the answer through.
        ASSERT_TRUE(server.hold(c.target, 60, 1));
        // The async policy forces a thread. A deferred task would not send its request until get
        // was called, and the loop below would wait for nothing. The future's destructor blocks
        // until the fetch has ended, so a fatal failure before the release makes the test linger
        // until the hold runs out.
        auto held = std::async(std::launch::async, c.fetchIt);
        // The request is recorded while its answer waits.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Polls for the record instead of sleeping for a fixed time, and gives up after 10 seconds
        // so that a lost request becomes a failed check and not a hang.
        while (server.count(c.target) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_EQ(server.count(c.target), 1u);
        // Still waiting after another 300 ms shows that the answer is held and not merely slow.
        // Its record has an empty status because nothing has been sent back yet.
        EXPECT_EQ(held.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
        EXPECT_EQ(server.requests(c.target)[0].status, "");
        // Other calls are not held.
        EXPECT_EQ(call("Tips", kTips, "getTips", "{}").status, 200);

        // release returns how many waiting answers it let go: 0 for a target with none, 1 for the
        // held one, and 0 again when repeated after it has gone.
        EXPECT_EQ(server.release("Tips.getTips"), 0);
        EXPECT_EQ(server.release(c.target), 1);
        ASSERT_EQ(held.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        Reply reply = held.get();
        EXPECT_EQ(reply.status, 200);
        EXPECT_NE(reply.body.find(c.answer), std::string::npos);
        EXPECT_EQ(server.release(c.target), 0);
        ASSERT_TRUE(server.reset());
    }
}

TEST_F(FakeGameServerTest, AHoldEndsByItselfAfterItsBound) {
    ASSERT_TRUE(server.hold("Tips.echo", 0.5, 1));
    ASSERT_TRUE(server.hold("/pictures/iphone5/held.png", 0.5, 1));
    // Taken before the first of two holds of 0.5 s that run one after the other. Together they
    // last about 1000 ms, and the check below asks for 900, which leaves some room for timer
    // differences.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(call("Tips", kTips, "echo", "{}").status, 200);
    Reply picture = fetch(server.url("/pictures/iphone5/held.png"), server.caFile());
    EXPECT_EQ(picture.status, 200);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    // The bound has a range: 0 and 500 seconds are refused, while the 0.5 and 60 used in these
    // tests are accepted.
    EXPECT_FALSE(server.hold("Tips.echo", 0));
    EXPECT_FALSE(server.hold("Tips.echo", 500));
}

TEST_F(FakeGameServerTest, EchoAnswersWithItsArgumentsInEveryService) {
    rapidjson::Document reply = parse(call("Tips", kTips, "echo", R"({"a":[1,"two",null]})"));
    ASSERT_TRUE(reply.IsObject());
    // The null counts as an element, so a size of 3 shows that the list came back without anything
    // being dropped.
    EXPECT_EQ(reply["result"]["a"].Size(), 3u);
    EXPECT_STREQ(reply["methodname"].GetString(), "echo");
}

TEST_F(FakeGameServerTest, ScriptedAnswersReplaceTheMethodForTheirTimes) {
    struct Case {
        const char* name;
        // A plain function pointer, which the lambdas below convert to because they capture
        // nothing. That is why the server is handed in as a parameter.
        bool (*script)(FakeGameServer&);
        long status;
        const char* body;  // what the body holds; null: not checked
    };
    // replyResult puts its value into the "result" of a normal response, while the body and raw
    // variants are looked for as given. The final 1 in each script limits it to one request. The
    // description fetch inside call has another target and so does not use that one up.
    const std::vector<Case> cases = {
        {"result", [](FakeGameServer& s) { return s.replyResult("Tips.echo", "[1,2]", 1); }, 200,
         R"("result":[1,2])"},
        {"body", [](FakeGameServer& s) { return s.replyBody("Tips.echo", R"({"x":1})", 200, 1); }, 200,
         R"({"x":1})"},
        {"raw", [](FakeGameServer& s) { return s.replyRaw("Tips.echo", "<html>busy</html>", 200, 1); }, 200,
         "<html>busy</html>"},
        {"status", [](FakeGameServer& s) { return s.replyStatus("Tips.echo", 500, 1); }, 500, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.script(server));
        Reply scripted = call("Tips", kTips, "echo", "{}");
        EXPECT_EQ(scripted.status, c.status);
        if (c.body) {
            EXPECT_NE(scripted.body.find(c.body), std::string::npos) << scripted.body;
        }
        // Used up after one request: the method answers again.
        rapidjson::Document usual = parse(call("Tips", kTips, "echo", R"({"k":"v"})"));
        ASSERT_TRUE(usual.IsObject());
        EXPECT_STREQ(usual["result"]["k"].GetString(), "v");
    }
}

TEST_F(FakeGameServerTest, ADroppedConnectionGetsNoStatus) {
    // Dropping closes the connection without an HTTP answer, so the client sees a failed transfer.
    // The request is recorded all the same, with "dropped" where the status number would be.
    ASSERT_TRUE(server.drop("Tips.getTips"));
    Reply reply = call("Tips", kTips, "getTips", "{}");
    EXPECT_FALSE(reply.performed);
    auto seen = server.requests("Tips.getTips");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].status, "dropped");
}

TEST_F(FakeGameServerTest, DescriptionsCanBeScriptedByPath) {
    // Without a number of times the script stays in force, so both fetches get 503. It lasts until
    // the reset, after which the real description is served again.
    ASSERT_TRUE(server.replyStatus(kTips, 503));
    EXPECT_EQ(fetch(server.url(kTips), server.caFile()).status, 503);
    EXPECT_EQ(fetch(server.url(kTips), server.caFile()).status, 503);
    ASSERT_TRUE(server.reset());
    EXPECT_EQ(fetch(server.url(kTips), server.caFile()).status, 200);
}

TEST_F(FakeGameServerTest, RecordsRequestsWithHeadersAndExactBody) {
    const std::string url = endpoint(kTips);
    // Clears the description fetch made by endpoint, so that the POST is the one record left. The
    // request is sent with fetch directly because call would fetch the description again and add a
    // second record.
    ASSERT_TRUE(server.reset());
    const std::string body = envelope("Tips", "echo", "{}");
    fetch(url, server.caFile(), &body, {"Ladon-Proxy-Path: " + url, "Accept-Encoding: gzip"});
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    // For a service call the recorded target is the service and method named in the envelope, not
    // the path of the URL it was sent to.
    EXPECT_EQ(seen[0].target, "Tips.echo");
    EXPECT_EQ(seen[0].body, body);
    // Header names are matched without regard to case: the header was sent with capitals and is
    // looked up in lower case.
    EXPECT_EQ(seen[0].header("ladon-proxy-path"), url);
    EXPECT_EQ(seen[0].header("Accept-Encoding"), "gzip");
    EXPECT_EQ(seen[0].status, "200");
}

TEST_F(FakeGameServerTest, RefusesScriptsItCannotFollow) {
    // One refusal per rule: a script needs a target, a status of 99 is out of range, two kinds of
    // answer cannot be combined, an unknown member is an error, and the text must be JSON. An
    // unknown member is refused and not ignored, so a misspelt option shows up in the test that
    // uses it.
    EXPECT_FALSE(server.script(R"({"status":200})"));
    EXPECT_FALSE(server.script(R"({"target":"Tips.getTips","status":99})"));
    EXPECT_FALSE(server.script(R"({"target":"Tips.getTips","result":1,"raw":"x"})"));
    EXPECT_FALSE(server.script(R"({"target":"Tips.getTips","colour":"red"})"));
    EXPECT_FALSE(server.script("not json"));
}

TEST_F(FakeGameServerTest, ItsLogNamesMethodsButNoSecrets) {
    Reply created = call("Auth", kAuth, "createSession", R"({"deviceType":"phone","password":"hunter2"})");
    const std::string sid = parse(created)["result"].GetString();
    call("Auth", kAuth, "getMyProfile", R"({"sid":")" + sid + R"(","token":"tok-123"})");
    const std::string log = server.log();
    // The method names are looked for first. They show that both requests reached the log, so the
    // absences checked after them do not pass just because the log is empty. An empty session id
    // would not pass either, since searching for an empty string finds it at position 0.
    EXPECT_NE(log.find("Auth.createSession"), std::string::npos);
    EXPECT_NE(log.find("Auth.getMyProfile"), std::string::npos);
    EXPECT_EQ(log.find(sid), std::string::npos);
    EXPECT_EQ(log.find("hunter2"), std::string::npos);
    EXPECT_EQ(log.find("tok-123"), std::string::npos);
}

TEST(FakeGameServerLifecycle, StopsOnSigtermAndCanBeRestartedOnTheSamePort) {
    int port = 0;
    {
        // Lives in its own block so that it is stopped and destroyed before the second server asks
        // for the same port number.
        FakeGameServer first;
        ASSERT_TRUE(first.isRunning()) << first.startError();
        port = first.port();
        EXPECT_TRUE(first.stop());
        EXPECT_FALSE(first.isRunning());
    }
    FakeGameServer second({"--port", std::to_string(port)});
    ASSERT_TRUE(second.isRunning()) << second.startError();
    EXPECT_EQ(second.port(), port);
}

TEST(FakeGameServerLifecycle, ReportsAFailedStartWithItsLog) {
    // A failed start does not throw. The object exists, reports that it is not running, and its
    // start error includes the server's own output, which is where the name of the bad option
    // comes from.
    FakeGameServer broken({"--port", "not-a-number"});
    EXPECT_FALSE(broken.isRunning());
    EXPECT_NE(broken.startError().find("ended before it was ready"), std::string::npos) << broken.startError();
    EXPECT_NE(broken.startError().find("--port"), std::string::npos);
}

}  // namespace

TEST_F(FakeGameServerTest, TheSocketChannelServesWssWithItsOwnKeyAndDigitProfileIds) {
    EXPECT_GT(server.socketPort(), 0);
    EXPECT_NE(server.socketPort(), server.port());
    EXPECT_EQ(server.socketUrl(), "wss://127.0.0.1:" + std::to_string(server.socketPort()));
    EXPECT_EQ(server.socketKey().size(), 32u);
    // The key is never written to the log.
    EXPECT_EQ(server.log().find(server.socketKey()), std::string::npos);

    // The Engine.IO handshake over TLS, trusted through the server's authority.
    Reply open = fetch("https://127.0.0.1:" + std::to_string(server.socketPort()) +
                           "/socket.io/?EIO=4&transport=polling",
                       server.caFile());
    ASSERT_TRUE(open.performed);
    EXPECT_EQ(open.status, 200);
    EXPECT_EQ(open.body.rfind("0{", 0), 0u) << open.body;

    Reply created = call("Auth", kAuth, "createSession", R"({"deviceType":"phone","deviceInfo":{}})");
    const std::string sid = parse(created)["result"].GetString();
    rapidjson::Document profile = parse(call("Auth", kAuth, "getMyProfile", R"({"sid":")" + sid + R"("})"));
    const std::string id = profile["result"]["id"].GetString();
    // Needed before the next check: an empty id contains no character outside the digits either
    // and would pass it.
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;

    // No socket client is connected in this test, and the polling handshake above does not count
    // as one, so feeding, pushing and closing report 0. The first call passes the profile id as a
    // quoted JSON string and the second passes a bare number; both are accepted.
    EXPECT_EQ(server.feed("\"" + id + "\"", "user.confirm", "[]"), 0);
    EXPECT_EQ(server.feed("7", "v3.game.remove", "[\"1\"]"), 0);
    EXPECT_EQ(server.socketPush("raw"), 0);
    EXPECT_EQ(server.socketClose(), 0);
    EXPECT_TRUE(server.socketClients().empty());
    EXPECT_TRUE(server.socketSubscriptionAttempts().empty());
    EXPECT_TRUE(server.socketReset());
    // Asked again because the feeds, the push and the reset above could have added lines to the
    // log since the first check.
    EXPECT_EQ(server.log().find(server.socketKey()), std::string::npos);
}

namespace {

const char* kGame = "/spec/v.3/api-game-jsonwsp.json";
const char* kFriendGames = "/spec/v.3/api-game-with-friend-jsonwsp.json";

// The time counts from the moment the question was shown. A default value means no answer at 0 ms,
// so a vector built from a count alone is the log of a player who answered nothing.
struct Answer {
    std::string id;  // "" for none
    int timeMs = 0;
};

// One player's log of `quiz` ("C1C2P1" shown on every question), answering `answers` in order.
std::string quizLog(const std::string& user, const rapidjson::Value& quiz, const std::vector<Answer>& answers) {
    std::string items;
    const auto& questions = quiz["questions"].GetArray();
    // answers is indexed without a bounds check and must have at least as many entries as the quiz
    // has questions.
    for (rapidjson::SizeType i = 0; i < questions.Size(); ++i) {
        const auto& q = questions[i];
        // Ids can arrive as strings or as integers. Both become text here, because the log writes
        // them inside quotes.
        const auto idOf = [&](const char* type) {
            const auto& id = q["answers"][type]["id"];
            return id.IsString() ? std::string(id.GetString()) : std::to_string(id.GetInt64());
        };
        const std::string questionId = q["id"].IsString() ? q["id"].GetString() : std::to_string(q["id"].GetInt64());
        // Questions are placed 100,000 ms apart: the first begins at 100000, the second at 200000.
        // An answer after 3000 ms to the first is logged at 103000, and the difference of the two
        // stamps is the time the server later hands to the opponent.
        const long begin = 100000L * static_cast<long>(i + 1);
        if (!items.empty()) items += ",";
        // An empty id produces clicked "0" and an empty idAnswer, which is how a timed-out
        // question is told from an answered one. The three combo ids must be in the same order as
        // the names in C1C2P1.
        items += R"({"idQuestion":")" + questionId + R"(","questionBeginTimestamp":")" + std::to_string(begin) +
                 R"(","answerTimestamp":")" + std::to_string(begin + answers[i].timeMs) + R"(","clicked":")" +
                 (answers[i].id.empty() ? "0" : "1") + R"(","explanationDisplayedTime":"0","answersCombo":"C1C2P1",)" +
                 R"("answersComboIds":[")" + idOf("C1") + R"(",")" + idOf("C2") + R"(",")" + idOf("P1") +
                 R"("],"idAnswer":")" + answers[i].id + R"("})";
    }
    return R"({"idUser":")" + user + R"(","idQuiz":)" + std::to_string(quiz["id"].GetInt64()) + R"(,"items":[)" + items +
           R"(],"powerUps":[]})";
}

std::string rightId(const rapidjson::Value& question) {
    const auto& id = question["answers"]["R"]["id"];
    return id.IsString() ? std::string(id.GetString()) : std::to_string(id.GetInt64());
}

}  // namespace

// Two sessions of the run play a round against each other: the starter alone,
// then the friend against the starter's replayed answers, then round 2.
TEST_F(FakeGameServerTest, TwoUsersPlayARealRoundAndTheRematchOpensRoundTwo) {
    const std::string a = parse(call("Auth", kAuth, "createSession", R"({"deviceType":"phone"})"))["result"].GetString();
    const std::string b = parse(call("Auth", kAuth, "createSession", R"({"deviceType":"phone"})"))["result"].GetString();
    rapidjson::Document stateA, stateB;
    stateA.Parse(server.sessionState(a).c_str());
    stateB.Parse(server.sessionState(b).c_str());
    const std::string userA = stateA["profile"]["id"].GetString(), userB = stateB["profile"]["id"].GetString();
    // As in the log-in test, the extra members must be empty or start with a comma.
    const auto friendCall = [&](const std::string& sid, const std::string& method, const std::string& members) {
        return parse(call("GameWithFriend", kFriendGames, method, R"({"sid":")" + sid + "\"" + members + "}"));
    };
    // Looks for the game with the given friend in one session's list, and so shows that player's
    // view of it. Without a match it returns an empty id, an empty stage and round 0. The strings
    // are copied out because the parsed list dies on return, and both returns need the same tuple
    // type for the lambda to compile.
    const auto gameOf = [&](const std::string& sid, const std::string& friendId) {
        rapidjson::Document games = friendCall(sid, "getCurrentGames", "");
        for (const auto& g : games["result"].GetArray())
            if (friendId == g["friend"]["id"].GetString())
                return std::make_tuple(std::string(g["id"].GetString()), std::string(g["stage"].GetString()),
                                       g["roundNum"].GetInt());
        return std::make_tuple(std::string(), std::string(), 0);
    };
    // Submits a round from one player's side: the sender's log goes first, then the opponent's as
    // the sender saw it. The quiz id appears twice, once for the call and once in the data entry.
    // The reply holds either a result or a fault, so callers test which one they got.
    const auto send = [&](const std::string& sid, const rapidjson::Value& quiz, const std::string& myLog,
                          const std::string& opponentsLog) {
        const std::string id = std::to_string(quiz["id"].GetInt64());
        return parse(call("Game", kGame, "sendQuizLogs",
                          R"({"sid":")" + sid + R"(","idQuiz":)" + id + R"(,"data":[{"idQuiz":)" + id +
                              R"(,"timeout":"19000","myLog":)" + myLog + R"(,"opponentsLog":)" + opponentsLog + "}]}"));
    };

    rapidjson::Document started = friendCall(a, "startNewGame", R"(,"idOpponent":")" + userB + "\"");
    ASSERT_TRUE(started.HasMember("result")) << "startNewGame failed";
    // A reference into the reply, used until the end of the test. started must not be parsed into
    // again or go out of scope before that.
    const rapidjson::Value& quiz = started["result"]["quiz"];
    EXPECT_FALSE(started["result"]["withoutPowerUps"].GetBool());
    EXPECT_EQ(started["result"]["opponentAnswers"].Size(), 0u);
    // One game seen from two sides: the starter waits while the friend is challenged, and both
    // lists give it the same id.
    const auto [gameId, stageA, roundA] = gameOf(a, userB);
    ASSERT_FALSE(gameId.empty());
    EXPECT_EQ(stageA, "wait");
    EXPECT_EQ(roundA, 1);
    EXPECT_EQ(std::get<1>(gameOf(b, userA)), "challenged");
    EXPECT_EQ(std::get<0>(gameOf(b, userA)), gameId);

    // A answers every question right after 3 s except the second, which times out.
    const rapidjson::SizeType count = quiz["questions"].Size();
    std::vector<Answer> answersA, answersB, none(count);
    for (rapidjson::SizeType i = 0; i < count; ++i) {
        // The second question gets an empty id and time 0, so the replay has a gap to reproduce. B
        // answers all of them right in 1000 ms against A's 3000, which is why B's points are later
        // expected to be higher.
        answersA.push_back({i == 1 ? "" : rightId(quiz["questions"][i]), i == 1 ? 0 : 3000});
        answersB.push_back({rightId(quiz["questions"][i]), 1000});
    }
    // The friend has not played yet, so the opponent's log is the one with no answers.
    rapidjson::Document sentA = send(a, quiz, quizLog(userA, quiz, answersA), quizLog(userB, quiz, none));
    ASSERT_TRUE(sentA.HasMember("result")) << "the first send was refused";
    const int pointsA = sentA["result"]["questionsPoints"].GetInt();
    EXPECT_GT(pointsA, 0);

    rapidjson::Document handed = friendCall(b, "getGameQuiz", R"(,"idGame":")" + gameId + "\"");
    ASSERT_TRUE(handed.HasMember("result")) << "getGameQuiz failed";
    const auto& replay = handed["result"]["opponentAnswers"];
    ASSERT_EQ(replay.Size(), count);
    EXPECT_EQ(handed["result"]["quiz"]["id"].GetInt64(), quiz["id"].GetInt64());
    // What B is handed must match A's log question by question, with the combo shown to A, the
    // answer ids and the times. For question 1 that means an empty id and 0 ms.
    for (rapidjson::SizeType i = 0; i < count; ++i) {
        EXPECT_STREQ(handed["result"]["quiz"]["questions"][i]["answerCombo"].GetString(), "C1C2P1");
        EXPECT_EQ(replay[i]["idAnswer"].GetString(), answersA[i].id) << "question " << i;
        EXPECT_EQ(replay[i]["time"].GetInt(), answersA[i].timeMs) << "question " << i;
        EXPECT_STREQ(replay[i]["powerUp"].GetString(), "");
    }

    // B's opponent log must replay A's answers.
    std::vector<Answer> misreplayed = answersA;
    // Turns A's first answer from 3000 into 3500 ms. That one difference is enough for a fault,
    // and the game stays at "challenged", so the correct send that follows can still be accepted.
    misreplayed[0].timeMs += 500;
    rapidjson::Document refused = send(b, quiz, quizLog(userB, quiz, answersB), quizLog(userA, quiz, misreplayed));
    EXPECT_TRUE(refused.HasMember("fault"));
    EXPECT_EQ(std::get<1>(gameOf(b, userA)), "challenged");

    rapidjson::Document sentB = send(b, quiz, quizLog(userB, quiz, answersB), quizLog(userA, quiz, answersA));
    ASSERT_TRUE(sentB.HasMember("result")) << "the second send was refused";
    const int pointsB = sentB["result"]["questionsPoints"].GetInt();
    EXPECT_EQ(sentB["result"]["opponentQuestionsPoints"].GetInt(), pointsA);
    EXPECT_GT(pointsB, pointsA);
    EXPECT_EQ(std::get<1>(gameOf(a, userB)), "results");
    EXPECT_EQ(std::get<1>(gameOf(b, userA)), "results");

    // Both players read the same round with the two scores swapped: A's own points are the
    // opponent's points in B's results.
    rapidjson::Document resultsA = friendCall(a, "getGameResults", R"(,"idGame":")" + gameId + "\"");
    rapidjson::Document resultsB = friendCall(b, "getGameResults", R"(,"idGame":")" + gameId + "\"");
    ASSERT_EQ(resultsA["result"]["rounds"].Size(), 1u);
    EXPECT_EQ(resultsA["result"]["rounds"][0]["questionsPoints"].GetInt(), pointsA);
    EXPECT_EQ(resultsA["result"]["rounds"][0]["opponentQuestionsPoints"].GetInt(), pointsB);
    EXPECT_EQ(resultsB["result"]["rounds"][0]["questionsPoints"].GetInt(), pointsB);
    EXPECT_EQ(resultsB["result"]["rounds"][0]["opponentQuestionsPoints"].GetInt(), pointsA);
    EXPECT_EQ(resultsA["result"]["bonuses"].Size(), 0u);
    ASSERT_EQ(resultsB["result"]["bonuses"].Size(), 1u);
    EXPECT_FALSE(resultsB["result"]["isLevelUpAchieved"].GetBool());
    // Reading the results must not add points again: the total shown here is the one that the send
    // already returned.
    EXPECT_EQ(resultsB["result"]["updatedProfile"]["totalPoints"].GetInt(), sentB["result"]["totalPoints"].GetInt());

    // B's rematch opens the same game's second round, B first, as B's setting has it without power-ups.
    EXPECT_FALSE(server.quizSettings(b, R"({"withoutPowerUps":1})"));
    // Must come before the rematch, since the setting is read from the player who starts the
    // round. It takes a real boolean; the number 1 on the line above is refused.
    ASSERT_TRUE(server.quizSettings(b, R"({"withoutPowerUps":true})"));
    rapidjson::Document rematch = friendCall(b, "startNewGame", R"(,"idOpponent":")" + userA + "\"");
    ASSERT_TRUE(rematch.HasMember("result"));
    EXPECT_NE(rematch["result"]["quiz"]["id"].GetInt64(), quiz["id"].GetInt64());
    EXPECT_TRUE(rematch["result"]["withoutPowerUps"].GetBool());
    // The game keeps its id but moves to round 2 with a new quiz, and the roles are swapped: now B
    // waits and A is challenged.
    EXPECT_EQ(gameOf(b, userA), std::make_tuple(gameId, std::string("wait"), 2));
    EXPECT_EQ(gameOf(a, userB), std::make_tuple(gameId, std::string("challenged"), 2));
}

// The friend's send that takes the total past 10,000 reaches the next level
// for a player without level-up periods, and opens a level-up period for the
// others; the round's results say which, from that player's side only.
TEST_F(FakeGameServerTest, FriendRoundResultsSayWhetherThePlayersSendReachedTheNextLevel) {
    // The first two players stand at 9,990 points, so any score above 10 takes them past 10,000;
    // they differ in the modifier alone. The third has the modifier but just 100 points and stays
    // far below the limit.
    const struct {
        const char* profile;
        bool achieved;
        bool levelUpActive;
    } cases[] = {
        {R"({"totalPoints":9990,"level":2,"zvModifiers":["withoutLevelUp"]})", true, false},
        {R"({"totalPoints":9990,"level":2})", false, true},
        {R"({"totalPoints":100,"level":2,"zvModifiers":["withoutLevelUp"]})", false, false},
    };
    for (const auto& c : cases) {
        // New sessions for each case keep the points and games of the previous case out of this
        // one.
        const std::string a =
            parse(call("Auth", kAuth, "createSession", R"({"deviceType":"phone"})"))["result"].GetString();
        const std::string b =
            parse(call("Auth", kAuth, "createSession", R"({"deviceType":"phone"})"))["result"].GetString();
        rapidjson::Document stateA, stateB;
        stateA.Parse(server.sessionState(a).c_str());
        stateB.Parse(server.sessionState(b).c_str());
        const std::string userA = stateA["profile"]["id"].GetString(), userB = stateB["profile"]["id"].GetString();
        // Patches B alone and before the game starts. A keeps the profile of a new session, which
        // is why A's results are expected to show no level-up in any case.
        ASSERT_TRUE(server.patchSession(b, std::string(R"({"profile":)") + c.profile + "}")) << c.profile;
        const auto friendCall = [&](const std::string& sid, const std::string& method, const std::string& members) {
            return parse(call("GameWithFriend", kFriendGames, method, R"({"sid":")" + sid + "\"" + members + "}"));
        };
        const auto send = [&](const std::string& sid, const rapidjson::Value& quiz, const std::string& myLog,
                              const std::string& opponentsLog) {
            const std::string id = std::to_string(quiz["id"].GetInt64());
            return parse(call("Game", kGame, "sendQuizLogs",
                              R"({"sid":")" + sid + R"(","idQuiz":)" + id + R"(,"data":[{"idQuiz":)" + id +
                                  R"(,"timeout":"19000","myLog":)" + myLog + R"(,"opponentsLog":)" + opponentsLog +
                                  "}]}"));
        };
        rapidjson::Document started = friendCall(a, "startNewGame", R"(,"idOpponent":")" + userB + "\"");
        ASSERT_TRUE(started.HasMember("result")) << c.profile;
        const rapidjson::Value& quiz = started["result"]["quiz"];
        const rapidjson::SizeType count = quiz["questions"].Size();
        std::vector<Answer> right, none(count);
        for (rapidjson::SizeType i = 0; i < count; ++i) right.push_back({rightId(quiz["questions"][i]), 2000});
        // A sends a log without answers. That finishes the starter's half, and it makes an equally
        // empty opponent's log the correct replay for B's send below.
        ASSERT_TRUE(send(a, quiz, quizLog(userA, quiz, none), quizLog(userB, quiz, none)).HasMember("result"));
        rapidjson::Document games = friendCall(b, "getCurrentGames", "");
        std::string gameId;
        // B's list also holds the games a session begins with, so the right one is found by the
        // opponent's id and not by its position.
        for (const auto& g : games["result"].GetArray())
            if (userA == g["friend"]["id"].GetString()) gameId = g["id"].GetString();
        ASSERT_FALSE(gameId.empty()) << c.profile;
        ASSERT_TRUE(friendCall(b, "getGameQuiz", R"(,"idGame":")" + gameId + "\"").HasMember("result"));
        rapidjson::Document sent = send(b, quiz, quizLog(userB, quiz, right), quizLog(userA, quiz, none));
        ASSERT_TRUE(sent.HasMember("result")) << c.profile;
        EXPECT_EQ(sent["result"]["isLevelUpAchieved"].GetBool(), c.achieved) << c.profile;

        rapidjson::Document resultsB = friendCall(b, "getGameResults", R"(,"idGame":")" + gameId + "\"");
        rapidjson::Document resultsA = friendCall(a, "getGameResults", R"(,"idGame":")" + gameId + "\"");
        EXPECT_EQ(resultsB["result"]["isLevelUpAchieved"].GetBool(), c.achieved) << c.profile;
        EXPECT_EQ(resultsB["result"]["updatedProfile"]["isLevelUpActive"].GetBool(), c.levelUpActive) << c.profile;
        // The level goes from 2 to 3 only in the case where it was reached at once. With a
        // level-up period opened it is still 2, although the total is past the limit.
        EXPECT_EQ(resultsB["result"]["updatedProfile"]["level"].GetInt(), c.achieved ? 3 : 2) << c.profile;
        EXPECT_FALSE(resultsA["result"]["isLevelUpAchieved"].GetBool()) << c.profile;
    }
}
