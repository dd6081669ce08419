/*
 * Tests the friends list against a scripted server, together with the pictures, games and Facebook
 * log-in that it depends on. Loading replaces the list and fetches the pictures not yet on disk
 * before the caller is told; adding a friend also waits for the games. The add, refresh and
 * invitation tests are tables that tie the server's code to the callback, the argument and the
 * list that must follow. Calls are held to look at a state half way and dropped to see that
 * nothing happens without an answer, and several tests compare the client's list with the server's
 * own session.
 */
#include "AccountFixture.h"

#include "account/friends/FriendsModel.h"
#include "game/games/GamesModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using account_test::AccountFixture;
using zv::FriendModel;
using zv::FriendsModel;

const char* kFriendList = "Friends.getFriendList";
const char* kAddFriend = "Friends.addFriend";
const char* kRefresh = "Friends.refreshFbFriends";
const char* kGames = "GameWithFriend.getCurrentGames";

// What a callback was called with: "null", a code, or nothing yet.
struct Heard {
    int calls = 0;
    std::vector<std::optional<int>> arguments;

    zv::Callback callback() {
        // Holds this, so a Heard has to stay where it is and outlive the callbacks it hands out.
        return [this](void* argument) {
            ++calls;
            // The code is copied during the call, so the pointer is not needed later. Null is kept
            // as nullopt, apart from the code 0, because the tables treat these as different
            // outcomes.
            arguments.push_back(argument ? std::optional<int>(*static_cast<int*>(argument)) : std::nullopt);
        };
    }
};

class FriendsFixture : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        // The games model is made first and destroyed last, because the list is given a bare
        // pointer to it.
        games = std::make_unique<zv::GamesModel>(api);
        friends = std::make_unique<FriendsModel>(api, games.get());
    }
    void TearDown() override {
        // Lets calls still under way finish while both models exist, so their replies do not
        // arrive in the middle of the teardown.
        settle();
        pump();
        friends.reset();
        games.reset();
        AccountFixture::TearDown();
    }

    // Loads the list and waits for its pictures.
    bool load() {
        int done = 0;
        friends->loadFriends([&done](void* argument) {
            EXPECT_EQ(argument, nullptr);
            ++done;
        });
        // The outcome is kept while the settling goes on, so a second call of done would still be
        // counted. Settling before the return matters also because the callback refers to the
        // local counter.
        const bool in = waitFor([&] { return done > 0; }, std::chrono::seconds(30));
        settle();
        pump();
        EXPECT_EQ(done, 1);
        return in;
    }
    // The list as "id/status" texts.
    std::vector<std::string> listed() const {
        std::vector<std::string> out;
        for (const FriendModel& f : friends->getFriends()) out.push_back(f.getId() + "/" + f.getStatus());
        return out;
    }
    // The server's list for this session, the same way.
    std::vector<std::string> onServer() const {
        std::vector<std::string> out;
        rapidjson::Document now = state();
        // A status that is not text is written as empty, so that these entries can be compared
        // directly with those of listed().
        for (const auto& f : now["friends"].GetArray())
            out.push_back(std::string(f["id"].GetString()) + "/" + (f["status"].IsString() ? f["status"].GetString() : ""));
        return out;
    }
    // The session logged in with Facebook as the roster player of the token.
    void linkFacebook(const std::string& token) {
        int ok = 0;
        zv::Facebook::getInstance()->login([&ok](void*) { ++ok; }, {});
        pluginLogin(true, token);
        // The callback refers to the local counter, so the log-in has to be over before this
        // function returns.
        ASSERT_TRUE(waitFor([&] { return ok > 0; }, std::chrono::seconds(20)));
        ASSERT_TRUE(settle());
        // Drops the log-in from the server's and the plug-in's records, so a test's own counts
        // start at zero. The server forgets scripted replies as well, so those have to be set
        // after linkFacebook().
        server.reset();
        facebook.clearCalls();
    }

    std::unique_ptr<zv::GamesModel> games;
    std::unique_ptr<FriendsModel> friends;
};

TEST_F(FriendsFixture, AGuestSeesTheSeededFriendsWithTheirPicturesOnDisk) {
    // One picture is on disk from an earlier run.
    writeFile("cleo.jpg", "earlier");
    ASSERT_TRUE(load());
    EXPECT_EQ(listed(), (std::vector<std::string>{"p103/", "p104/friendAccept", "p101/", "p102/"}));
    // The missing pictures only, downloaded side by side.
    std::vector<std::string> requested = pictureRequests();
    std::sort(requested.begin(), requested.end());
    EXPECT_EQ(requested, (std::vector<std::string>{picturePath("ada.jpg"), picturePath("bram.png"),
                                                   picturePath("dario.jpg")}));
    for (const FriendModel& f : friends->getFriends()) {
        // Once loaded, an avatar is a bare file name and no longer a URL, so it can be looked up
        // on disk as it is.
        EXPECT_EQ(f.getAvatar().find('/'), std::string::npos) << f.getAvatar();
        EXPECT_TRUE(onDisk(f.getAvatar())) << f.getAvatar();
    }
    EXPECT_EQ(friends->getFriends()[1].getNickname(), "Dario");
    EXPECT_EQ(friends->getFriends()[1].getLevel(), 9);
    // The text written before the load is still there, so a picture already on disk was not
    // overwritten.
    EXPECT_EQ(zv::Files::getInstance()->readStringFromFile("cleo.jpg"), "earlier");
    rapidjson::Document sent = args(server.requests(kFriendList).at(0));
    EXPECT_EQ(std::string(sent["sid"].GetString()), sid);
}

TEST_F(FriendsFixture, AnEmptyListCallsDoneAtOnceAfterTheAnswer) {
    // An old entry is put in first, so that an empty list afterwards shows a replacement and not a
    // list that was never filled.
    friends->set(R"([{"id":"old"}])");
    ASSERT_TRUE(server.patchSession(sid, R"({"friends":[]})"));
    ASSERT_TRUE(load());
    EXPECT_TRUE(friends->getFriends().empty());
    EXPECT_TRUE(pictureRequests().empty());
}

TEST_F(FriendsFixture, AMissingPictureLeavesDoneUncalledButTheListIsReplaced) {
    // Of the three friends only p1 leads to a download: p2 has no picture and p3 a bare name
    // without a URL. That one download fails, which is enough to keep done from being called.
    ASSERT_TRUE(server.replyResult(kFriendList, R"([{"id":"p1","image":")" + picture("gone_max-iphone4s.jpg") +
                                                    R"("},{"id":"p2","image":""},{"id":"p3","image":"bare.jpg"}])"));
    int done = 0;
    friends->loadFriends([&done](void*) { ++done; });
    ASSERT_TRUE(answered(kFriendList, 1));
    // The picture that the server does not have is asked for again. Waiting for the fifth request
    // and then settling keeps done from being judged while early tries are still running.
    ASSERT_TRUE(waitFor([this] { return pictureRequests().size() >= 5; }, std::chrono::seconds(30)));
    ASSERT_TRUE(settle());
    pump();
    EXPECT_EQ(done, 0);
    EXPECT_EQ(listed(), (std::vector<std::string>{"p1/", "p2/", "p3/"}));
    // The entry already holds the bare file name although the download failed, so a name in the
    // list does not prove that the file is on disk.
    EXPECT_EQ(friends->getFriends()[0].getAvatar(), "gone_max-iphone4s.jpg");
    EXPECT_EQ(friends->getFriends()[2].getAvatar(), "bare.jpg");
}

TEST_F(FriendsFixture, AFriendListThatIsNoListKeepsTheListAndCountsAsAFailedCall) {
    friends->set(R"([{"id":"kept"}])");
    // A copy taken before the call, so the comparison at the end sees just the one report that
    // this call adds.
    std::vector<int> before = reported;
    ASSERT_TRUE(server.replyResult(kFriendList, R"({"friends":[]})"));
    int done = 0;
    friends->loadFriends([&done](void*) { ++done; });
    ASSERT_TRUE(answered(kFriendList, 1));
    EXPECT_EQ(done, 0);
    EXPECT_EQ(listed(), std::vector<std::string>{"kept/"});
    EXPECT_EQ(reported.size(), before.size() + 1);
}

// "addFriend" by nickname or e-mail address.
struct AddRow {
    const char* name;
    bool registered;
    bool byEmail;
    const char* value;
    const char* script;  // a scripted result, or null
    int code;            // 1: ok; otherwise the code fail gets
};

void PrintTo(const AddRow& row, std::ostream* out) { *out << row.name; }

// Code 1 goes to ok, and other codes reach fail as its argument, so UnknownNickname hands over 11.
// An answer without a code counts as 0. The empty nickname and the malformed e-mail are sent too;
// the refusal comes from the server and not from a check in the client.
const AddRow kAddRows[] = {
    {"ByNickname", true, false, "Femi", nullptr, 1},
    {"ByEmail", true, true, "edda@example.org", nullptr, 1},
    {"EmptyNickname", true, false, "", nullptr, 0},
    {"MalformedEmail", true, true, "edda.example.org", nullptr, 0},
    {"Guest", false, false, "Ada", nullptr, 2},
    {"Oneself", true, false, "Me", nullptr, 3},
    {"OwnEmail", true, true, "me@example.org", nullptr, 3},
    {"UnknownNickname", true, false, "Nobody", nullptr, 11},
    {"UnknownEmail", true, true, "nobody@example.org", nullptr, 11},
    {"CannotBeInvited", true, false, "Ada", R"({"code":5})", 5},
    {"NoCode", true, false, "Ada", "{}", 0},
};

class AddFriendTest : public FriendsFixture, public testing::WithParamInterface<AddRow> {};

TEST_P(AddFriendTest, OkOnlyOnceTheFriendsWithPicturesAndTheGamesAreIn) {
    const AddRow& row = GetParam();
    if (row.registered) {
        ASSERT_TRUE(registered());
    }
    if (row.script) {
        ASSERT_TRUE(server.replyResult(kAddFriend, row.script));
    }
    // Held before the friend is added, so that the join stops with one part open. An ok that came
    // on the friends and pictures alone would then be caught.
    ASSERT_TRUE(server.hold(kGames));
    Heard ok;
    Heard fail;
    if (row.byEmail) {
        friends->addFriendWithEmail(row.value, ok.callback(), fail.callback());
    } else {
        friends->addFriendWithNickname(row.value, ok.callback(), fail.callback());
    }
    if (row.code != 1) {
        ASSERT_TRUE(answered(kAddFriend, 1));
        EXPECT_EQ(ok.calls, 0);
        // Compares the whole list of arguments, which checks in one step that fail ran once and
        // which code it got.
        EXPECT_EQ(fail.arguments, std::vector<std::optional<int>>{row.code});
        EXPECT_EQ(server.count(kFriendList), 0u);
        EXPECT_EQ(server.count(kGames), 0u);
        // A refusal starts no reload, so no games call was held and there are 0 to release.
        EXPECT_EQ(server.release(kGames), 0);
    } else {
        // The friends and their pictures come in; the games are held.
        const std::string added = row.byEmail ? "p105" : "p106";
        const std::string file = row.byEmail ? "edda.png" : "femi.jpg";
        ASSERT_TRUE(waitForRequests(kGames, 1));
        ASSERT_TRUE(waitFor([&] { return friends->hasFriend(added) && onDisk(file); }, std::chrono::seconds(20)));
        // The download's end reaches the join through the main thread.
        waitFor([this] { return client->getThreadCount() == 2; }, std::chrono::seconds(20));
        // Hands the finished download to the join before ok.calls is read. Without this step a
        // zero would prove less, as the pictures might still be open besides the games.
        pump();
        EXPECT_EQ(friends->getFriendById(added).getStatus(), FriendModel::kAwaitingResponse);
        EXPECT_EQ(ok.calls, 0);
        // Exactly one games call was held. Its answer is the last part of the join and brings ok
        // with a null argument.
        EXPECT_EQ(server.release(kGames), 1);
        ASSERT_TRUE(answered(kGames, 1));
        EXPECT_EQ(ok.arguments, std::vector<std::optional<int>>{std::nullopt});
        EXPECT_EQ(fail.calls, 0);
        EXPECT_EQ(listed(), onServer());
    }
    rapidjson::Document sent = args(server.requests(kAddFriend).at(0));
    // The request holds the session and either "email" or "userName", not both, so the server can
    // tell how the friend was named.
    EXPECT_EQ(memberNames(sent), (std::vector<std::string>{"sid", row.byEmail ? "email" : "userName"}));
}
INSTANTIATE_TEST_SUITE_P(Rows, AddFriendTest, testing::ValuesIn(kAddRows),
                         [](const testing::TestParamInfo<AddRow>& info) { return std::string(info.param.name); });

// "refreshFbFriends" and its re-login on an expired token.
enum class Relogin { None, Ok, Fails, OkStillExpired };

struct RefreshRow {
    const char* name;
    const char* token;
    const char* script;   // a scripted result for every refresh, or null
    bool linkedBefore;    // a refresh earlier brought the Facebook friends in
    bool expired;         // the token is marked expired
    Relogin relogin;      // the plug-in's answer to the new log-in
    const char* heard;    // "first", "second" or "third"
    // Here nullopt means that the callback ran with null, not that it stayed silent.
    std::optional<int> argument;
    // Refresh requests in all. The second is sent only after a new log-in that worked, so the
    // failed log-in row stays at 1.
    size_t refreshes;
};

void PrintTo(const RefreshRow& row, std::ostream* out) { *out << row.name; }

// Code 1 goes to first, 2 to second, and the remaining outcomes end in third. An expired token
// starts one new log-in and, if that works, one more refresh. ExpiredForEver shows the limit:
// after the second expiry third runs with null, and no further log-in is started.
const RefreshRow kRefreshRows[] = {
    {"FriendsJoined", "fb-token-102", nullptr, false, false, Relogin::None, "first", 1, 1},
    {"NothingChanged", "fb-token-102", nullptr, true, false, Relogin::None, "second", 2, 1},
    {"BadToken", "not-a-token", nullptr, false, false, Relogin::None, "third", 0, 1},
    {"ExpiredThenNewLogIn", "fb-token-102", nullptr, false, true, Relogin::Ok, "first", 1, 2},
    {"ExpiredThenFailedLogIn", "fb-token-102", nullptr, false, true, Relogin::Fails, "third", std::nullopt, 1},
    {"ExpiredForEver", "fb-token-102", nullptr, false, true, Relogin::OkStillExpired, "third", std::nullopt, 2},
    {"UnknownCode", "fb-token-102", R"({"code":99})", false, false, Relogin::None, "third", 99, 1},
    {"NoCode", "fb-token-102", "{}", false, false, Relogin::None, "third", 0, 1},
};

class RefreshTest : public FriendsFixture, public testing::WithParamInterface<RefreshRow> {};

TEST_P(RefreshTest, EachCodeReachesItsCallbackOnce) {
    const RefreshRow& row = GetParam();
    // The new log-in brings a token that differs from the row's, so the last request tells which
    // of the two the retry used.
    const std::string fresh = "fb-token-105";
    linkFacebook("fb-token-102");
    if (row.linkedBefore) {
        int seen = 0;
        // This earlier refresh takes the Facebook friends in, so the one under test finds nothing
        // new and gets code 2. The reset below removes it from the counts.
        friends->refereshFbFriends(row.token, [&seen](void*) { ++seen; }, {}, {});
        ASSERT_TRUE(answered(kRefresh, 1));
        ASSERT_EQ(seen, 1);
        server.reset();
    }
    if (row.expired) {
        // With both tokens marked, the retry expires as well; with only the old one marked, the
        // fresh token passes.
        const std::string tokens = row.relogin == Relogin::OkStillExpired
                                       ? R"(["fb-token-102","fb-token-105"])"
                                       : R"(["fb-token-102"])";
        ASSERT_TRUE(server.patchSession(sid, R"({"expiredTokens":)" + tokens + "}"));
    }
    if (row.script) {
        ASSERT_TRUE(server.replyResult(kRefresh, row.script));
    }
    Heard first;
    Heard second;
    Heard third;
    friends->refereshFbFriends(row.token, first.callback(), second.callback(), third.callback());
    ASSERT_TRUE(answered(kRefresh, 1));
    if (row.relogin != Relogin::None) {
        // The expired answer must have started a log-in by now. Without one waiting, the plug-in's
        // answer on the next line would only be logged and the second refresh would not come.
        ASSERT_EQ(facebook.count("login"), 1u);
        pluginLogin(row.relogin != Relogin::Fails, fresh);
        if (row.relogin != Relogin::Fails) {
            ASSERT_TRUE(answered(kRefresh, 2));
        }
        ASSERT_TRUE(settle());
        pump();
    }
    EXPECT_EQ(facebook.count("login"), row.relogin == Relogin::None ? 0u : 1u);
    EXPECT_EQ(server.count(kRefresh), row.refreshes);
    const auto requests = server.requests(kRefresh);
    // The last request carries the fresh token if there was a retry, and the caller's token if
    // there was none.
    EXPECT_EQ(std::string(args(requests.back())["accessToken"].GetString()),
              row.refreshes > 1 ? fresh : std::string(row.token));
    Heard* expected = std::string(row.heard) == "first" ? &first : std::string(row.heard) == "second" ? &second : &third;
    EXPECT_EQ(expected->arguments, std::vector<std::optional<int>>{row.argument});
    // One call over all three callbacks together, so an expired answer that leads to a retry must
    // not have reached any of them first.
    EXPECT_EQ(first.calls + second.calls + third.calls, 1);
    // An unlisted code such as 99 leaves an assertion in the log besides going to third, whereas
    // an answer without a code gives 0 and leaves none.
    EXPECT_EQ(log().contains("Assertion failed: FriendsModel::refereshFbFriends"), std::string(row.name) == "UnknownCode");
    if (row.relogin == Relogin::OkStillExpired) {
        EXPECT_TRUE(log().contains("still expired after a new log-in"));
    }
    EXPECT_TRUE(log().contains("--- FriendsModel::refereshFbFriends 2"));
    expectNotLogged(row.token);
    expectNotLogged(fresh);
}

INSTANTIATE_TEST_SUITE_P(Rows, RefreshTest, testing::ValuesIn(kRefreshRows),
                         [](const testing::TestParamInfo<RefreshRow>& info) { return std::string(info.param.name); });

// The five invitation answers.
struct InvitationRow {
    const char* name;
    // Filled with pointers to member functions; std::function uses the first argument as the
    // object, so row.answer(*friends, ...) is a call on that list.
    std::function<void(FriendsModel&, const FriendModel&, const zv::Callback&)> answer;
    const char* method;
    const char* id;
    const char* script;  // a scripted result, or null
    int code;
    std::vector<std::string> after;  // the list right after the answer
};

void PrintTo(const InvitationRow& row, std::ostream* out) { *out << row.name; }

// Must match the list that the test patches into the session. It has to stand above the rows,
// which copy it while they are being initialised.
const std::vector<std::string> kStart = {"p103/", "p104/friendAccept", "p101/friendAwaitingResponse"};

// Withdraw, accept and decline take the entry out of the list whatever the code, even on a refusal
// with 4 or an answer without a code. Dismiss and remove leave the list as it was, also on code 1.
// In all rows done gets the code, and 0 stands in when the answer has none or is null.
const InvitationRow kInvitationRows[] = {
    {"Withdraw", &FriendsModel::withdrawInvitation, "withdrawInvitation", "p101", nullptr, 1, {"p103/", "p104/friendAccept"}},
    {"Accept", &FriendsModel::acceptInvitation, "acceptInvitation", "p104", nullptr, 1,
     {"p103/", "p101/friendAwaitingResponse"}},
    {"Decline", &FriendsModel::declineInvitation, "declineInvitation", "p104", nullptr, 1,
     {"p103/", "p101/friendAwaitingResponse"}},
    {"Dismiss", &FriendsModel::dismissInvitation, "dismissInvitation", "p104", nullptr, 1, kStart},
    {"Remove", &FriendsModel::removeInvitation, "removeInvitation", "p103", nullptr, 1, kStart},
    {"WithdrawRefused", &FriendsModel::withdrawInvitation, "withdrawInvitation", "p101", R"({"code":0})", 0,
     {"p103/", "p104/friendAccept"}},
    {"AcceptRefused", &FriendsModel::acceptInvitation, "acceptInvitation", "p104", R"({"code":4})", 4,
     {"p103/", "p101/friendAwaitingResponse"}},
    {"DeclineWithoutCode", &FriendsModel::declineInvitation, "declineInvitation", "p104", "{}", 0,
     {"p103/", "p101/friendAwaitingResponse"}},
    {"DismissRefused", &FriendsModel::dismissInvitation, "dismissInvitation", "p104", R"({"code":0})", 0, kStart},
    {"RemoveWithoutCode", &FriendsModel::removeInvitation, "removeInvitation", "p103", "null", 0, kStart},
};

class InvitationTest : public FriendsFixture, public testing::WithParamInterface<InvitationRow> {};

TEST_P(InvitationTest, AnswersEditTheListAndHandDoneTheCode) {
    const InvitationRow& row = GetParam();
    // Linking comes first because it resets the server, which would also clear a reply scripted
    // before it.
    linkFacebook("fb-token-102");
    ASSERT_TRUE(server.patchSession(
        sid, R"({"friends":[{"id":"p103"},{"id":"p104","status":"friendAccept"},)"
             R"({"id":"p101","status":"friendAwaitingResponse"}]})"));
    ASSERT_TRUE(load());
    // The rows' expected lists are built on this start, so the test stops here if the load gave
    // anything else.
    ASSERT_EQ(listed(), kStart);
    const std::string target = std::string("Friends.") + row.method;
    if (row.script) {
        ASSERT_TRUE(server.replyResult(target, row.script));
    }
    Heard done;
    // The lookup hands over a copy, so the record passed in does not depend on the entry that the
    // answer may take out of the list.
    row.answer(*friends, friends->getFriendById(row.id), done.callback());
    ASSERT_TRUE(answered(target, 1));
    rapidjson::Document sent = args(server.requests(target).at(0));
    EXPECT_EQ(std::string(sent["id"].GetString()), row.id);
    EXPECT_EQ(std::string(sent["sid"].GetString()), sid);
    EXPECT_EQ(done.arguments, std::vector<std::optional<int>>{row.code});
    // Compared before any reload, so this is the edit made by the client itself and not the
    // server's list.
    EXPECT_EQ(listed(), row.after);
    EXPECT_TRUE(log().contains(std::string("--- FriendsModel::") + row.method));

    // A reload agrees with the server.
    server.reset();
    ASSERT_TRUE(load());
    // The expectation is read from the server, because a row with a replaced answer does not say
    // what the server made of the request.
    EXPECT_EQ(listed(), onServer());
}

INSTANTIATE_TEST_SUITE_P(Rows, InvitationTest, testing::ValuesIn(kInvitationRows),
                         [](const testing::TestParamInfo<InvitationRow>& info) { return std::string(info.param.name); });

TEST_F(FriendsFixture, ADroppedInvitationAnswerLeavesTheListAndCallsNothing) {
    ASSERT_TRUE(load());
    ASSERT_TRUE(server.drop("Friends.declineInvitation"));
    Heard done;
    friends->declineInvitation(friends->getFriendById("p104"), done.callback());
    // The drop is counted as a failure only after the tries are over, so that is awaited before
    // the list is judged.
    ASSERT_TRUE(waitFor([this] { return failures > 0; }, std::chrono::seconds(30)));
    ASSERT_TRUE(settle());
    pump();
    // A lost answer is not a refusal: in DeclineWithoutCode p104 leaves the list and done gets 0,
    // while here p104 stays and done is not called at all.
    EXPECT_EQ(done.calls, 0);
    EXPECT_EQ(listed(), (std::vector<std::string>{"p103/", "p104/friendAccept", "p101/", "p102/"}));
}

TEST_F(FriendsFixture, ALinkedPlayerAddsAFriendByNicknameAndAnswersAnInvitation) {
    linkFacebook("desktop-access-token");
    ASSERT_TRUE(load());
    Heard ok;
    friends->addFriendWithNickname("Femi", ok.callback(), {});
    // ok comes after the friends, their pictures and the games, so the list and femi.jpg can be
    // checked without a further wait.
    ASSERT_TRUE(waitFor([&] { return ok.calls > 0; }, std::chrono::seconds(30)));
    EXPECT_EQ(listed(),
              (std::vector<std::string>{"p103/", "p104/friendAccept", "p102/", "p106/friendAwaitingResponse"}));
    EXPECT_TRUE(onDisk("femi.jpg"));
    Heard done;
    friends->acceptInvitation(friends->getFriendById("p104"), done.callback());
    ASSERT_TRUE(waitFor([&] { return done.calls > 0; }, std::chrono::seconds(30)));
    EXPECT_EQ(done.arguments, std::vector<std::optional<int>>{1});
    // Accepting has taken p104 out of the local list. This load brings it back from the server,
    // now as a friend with an empty status.
    ASSERT_TRUE(load());
    EXPECT_EQ(listed(), (std::vector<std::string>{"p103/", "p104/", "p102/", "p106/friendAwaitingResponse"}));
    for (const FriendModel& f : friends->getFriends()) EXPECT_TRUE(onDisk(f.getAvatar())) << f.getAvatar();
}

TEST_F(FriendsFixture, AReplyAfterTheListIsGoneIsDropped) {
    ASSERT_TRUE(server.hold(kFriendList));
    int done = 0;
    friends->loadFriends([&done](void*) { ++done; });
    ASSERT_TRUE(waitForRequests(kFriendList, 1));
    // Destroyed while its reply is held, so the answer arrives with no list to go to. The reset in
    // TearDown then finds an empty pointer and does nothing.
    friends.reset();
    EXPECT_EQ(server.release(kFriendList), 1);
    // The reply has to be through before done is read, since a zero ahead of its arrival would
    // prove nothing.
    ASSERT_TRUE(answered(kFriendList, 1));
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(pictureRequests().empty());
}

}  // namespace
