/*
 * Runs zv::Profile against a fake server and checks what a load, a game speed change and the
 * stored level-up flag leave behind. A test opens a session, tells the server how to treat the
 * coming call, starts that call and waits until the request has been dealt with. The callbacks
 * leave their traces in counters or in an event list, which the test compares with exact values
 * afterwards. The picture tests also depend on what lies on disk before the load starts. The
 * level-up test uses restarts to separate what is stored from what is held in memory.
 */
#include "AccountFixture.h"

#include "account/avatars/AvatarModel.h"
#include "account/profile/Profile.h"
#include "core/config/DataStore.h"
#include "core/config/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

const char* const kGetProfile = "Auth.getMyProfile";

// Server leaves the fake server's own answer in place, Script substitutes the row's text, and
// Dropped loses the answer so that the call fails in transport.
enum class Reply { Server, Script, Dropped };

struct LoadRow {
    const char* name;
    Reply reply;
    // Null in the Server and Dropped rows, where it is not read.
    const char* result;  // the scripted result
    bool replaced;       // the profile is the reply's; `ok` ran
};

// googletest finds this overload by argument-dependent lookup and prints the row's name in
// messages instead of its raw bytes.
void PrintTo(const LoadRow& row, std::ostream* out) { *out << row.name; }

const LoadRow kLoadRows[] = {
    {"TheServersProfile", Reply::Server, nullptr, true},
    {"AnotherProfile", Reply::Script, R"({"id":"77","level":3})", true},
    {"AList", Reply::Script, R"([{"id":"77"}])", false},
    {"ANumber", Reply::Script, "5", false},
    {"Null", Reply::Script, "null", false},
    {"TransportFailure", Reply::Dropped, nullptr, false},
};

class ProfileLoadTest : public account_test::SessionFixture, public testing::WithParamInterface<LoadRow> {};

TEST_P(ProfileLoadTest, ALoadReplacesTheProfileOnlyWithAProfile) {
    const LoadRow& row = GetParam();
    init();
    ASSERT_TRUE(answered("Auth.createSession", 1));
    // The reset precedes the scripting below, so that the row's behaviour is still in place when
    // the load is sent.
    ASSERT_TRUE(server.reset());
    if (row.reply == Reply::Script) {
        ASSERT_TRUE(server.replyResult(kGetProfile, row.result));
    }
    if (row.reply == Reply::Dropped) {
        ASSERT_TRUE(server.drop(kGetProfile));
    }
    zv::Profile profile(api);
    // A known starting profile: if the id is still "before" after the load, the reply was not
    // taken over.
    profile.set(R"({"id":"before","level":1})");
    int ok = 0;
    int fail = 0;
    // `ok` grows by one only for a null argument. A call with another argument would add 0 and
    // fail the count below.
    profile.load([&ok](void* argument) { ok += argument == nullptr; }, [&fail](void*) { ++fail; });
    // A dropped load is sent again, so that row waits for five requests where the others wait for
    // one. The single `fail` expected below shows that the repeats end in one report to the
    // caller.
    ASSERT_TRUE(answered(kGetProfile, row.reply == Reply::Dropped ? 5 : 1));
    EXPECT_EQ(std::string(args(server.requests(kGetProfile).at(0))["sid"].GetString()), zv::Session::getSid());
    EXPECT_EQ(ok, row.replaced ? 1 : 0);
    // Whatever keeps the profile reaches `fail`: a caller waiting on the load is told.
    EXPECT_EQ(fail, row.replaced ? 0 : 1);
    // The test does not know the id the server chose, so it can check only that there is one and
    // that it is not the seeded one.
    if (row.reply == Reply::Server) {
        EXPECT_FALSE(profile.getId().empty());
        EXPECT_NE(profile.getId(), "before");
    } else {
        EXPECT_EQ(profile.getId(), row.replaced ? "77" : "before");
    }
    // A reply that is no profile counts as a failed call.
    const bool refused = row.reply == Reply::Script && !row.replaced;
    // Checked in both directions: the log line must be there for the list, the number and null,
    // and must be missing for a dropped call, which keeps the old profile too but had no reply to
    // refuse.
    EXPECT_EQ(refused, log().contains("getMyProfile gave no profile"));
    if (refused) {
        EXPECT_EQ(reported, std::vector<int>{-1});
    }
}

// The row names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Rows, ProfileLoadTest, testing::ValuesIn(kLoadRows),
                         [](const testing::TestParamInfo<LoadRow>& info) { return std::string(info.param.name); });

using ProfileTest = account_test::SessionFixture;

TEST_F(ProfileTest, AnAnswerAfterTheProfileIsGoneIsDropped) {
    init();
    ASSERT_TRUE(answered("Auth.createSession", 1));
    // The delay keeps the answer away until the inner block has destroyed the profile.
    ASSERT_TRUE(server.delay(kGetProfile, 0.3));
    // Declared outside the block, so the counter still exists if the callback were to run late.
    int ok = 0;
    {
        zv::Profile profile(api);
        profile.load([&ok](void*) { ++ok; }, {});
    }
    ASSERT_TRUE(answered(kGetProfile, 1));
    EXPECT_EQ(ok, 0);
}

// A session on the fake server and a profile that calls through it; the
// avatars' network-failure listener counted.
class ProfilePicturesTest : public account_test::AccountFixture {
protected:
    // The listener is static and captures this fixture. It counts failed pictures apart from
    // `events`, which lets a test tell a picture failure from a failed load.
    void SetUp() override {
        AccountFixture::SetUp();
        zv::AvatarModel::setNetworkFailListener([this](void* argument) {
            EXPECT_EQ(argument, nullptr);
            ++pictureFailures;
        });
    }
    void TearDown() override {
        // The profile was built on the fixture's `api`, so it goes before the base class tears
        // down.
        profile.reset();
        AccountFixture::TearDown();
    }
    // The server's profile gets these pictures.
    void serve(const std::vector<std::string>& custom, const std::string& image) {
        // Builds the inside of a JSON array. The first name gets an opening quote and later ones a
        // comma before it, so two names give "a","b" and an empty vector gives an empty list.
        std::string list;
        for (const auto& name : custom) list += (list.empty() ? "\"" : ",\"") + picture(name) + "\"";
        ASSERT_TRUE(server.patchSession(
            sid, R"({"profile":{"customImages":[)" + list + R"(],"image":")" + picture(image) + R"("}})"));
    }
    // Starts a load; "ok" records whether the profile had been replaced by then.
    void load() {
        // While `returned` is false, load() is still on the stack, and an `ok` arriving then is
        // recorded as "ok-at-once". The avatar is read inside the callback, so the event shows
        // which profile was in place at that moment.
        returned = false;
        profile->load(
            [this](void* argument) {
                EXPECT_EQ(argument, nullptr);
                events.push_back(std::string(returned ? "ok" : "ok-at-once") + " " + profile->getAvatar());
            },
            [this](void*) { events.push_back("fail"); });
        returned = true;
    }
    // Neither the order of the downloads nor a repeated request matters to the tests. The sort
    // must come first because std::unique removes only neighbouring duplicates.
    std::vector<std::string> fetched() {
        std::vector<std::string> paths = pictureRequests();
        std::sort(paths.begin(), paths.end());
        paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
        return paths;
    }
    std::vector<std::string> customImages() {
        std::vector<std::string> out;
        profile->getCustomImages(out);
        return out;
    }

    // Created with the fixture object, thus before SetUp runs. It has no data until a load.
    std::unique_ptr<zv::Profile> profile = std::make_unique<zv::Profile>(api);
    std::vector<std::string> events;
    bool returned = false;
    int pictureFailures = 0;
};

TEST_F(ProfilePicturesTest, OnlyThePicturesNotOnDiskAreFetchedThenOk) {
    serve({"c1.png", "c2.jpg"}, "me.png");
    // The text "kept" stands in for the picture. A download would replace it, so reading it back
    // below proves the file was left alone.
    writeFile("c2.jpg", "kept");
    load();
    ASSERT_TRUE(answered(kGetProfile, 1));
    // The answer to the profile call is not enough here: `ok` comes after the missing pictures
    // have arrived.
    ASSERT_TRUE(waitFor([this] { return !events.empty(); }, std::chrono::seconds(30)));
    // Settling and pumping once more gives a second `ok` or a late request the chance to appear
    // before the exact comparisons.
    ASSERT_TRUE(settle());
    pump();
    EXPECT_EQ(events, std::vector<std::string>{"ok me.png"});
    EXPECT_EQ(fetched(), (std::vector<std::string>{picturePath("c1.png"), picturePath("me.png")}));
    EXPECT_TRUE(onDisk("c1.png"));
    EXPECT_TRUE(onDisk("me.png"));
    EXPECT_EQ(zv::Files::getInstance()->readStringFromFile("c2.jpg"), "kept");
    EXPECT_EQ(customImages(), (std::vector<std::string>{"c1.png", "c2.jpg"}));
    EXPECT_EQ(pictureFailures, 0);
}

// No wait stands between the answer and the check, so `ok` must have run during the handling of
// the reply. The event is still "ok" and not "ok-at-once", because load() had returned before the
// reply came.
TEST_F(ProfilePicturesTest, AllPicturesOnDiskCallOkWhileTheReplyIsHandled) {
    serve({"c1.png"}, "me.png");
    writeFile("c1.png", "kept");
    writeFile("me.png", "kept");
    load();
    ASSERT_TRUE(answered(kGetProfile, 1));
    EXPECT_EQ(events, std::vector<std::string>{"ok me.png"});
    EXPECT_TRUE(fetched().empty());
}

TEST_F(ProfilePicturesTest, AMissingPictureNeverCallsOkButTheProfileIsReplaced) {
    serve({"c1.png"}, "gone_max-iphone4s.jpg");
    load();
    ASSERT_TRUE(answered(kGetProfile, 1));
    ASSERT_TRUE(waitFor([this] { return pictureFailures > 0; }, std::chrono::seconds(30)));
    ASSERT_TRUE(settle());
    pump();
    EXPECT_EQ(pictureFailures, 1);
    // Empty means that `fail` was not called either: the load itself succeeded, and the missing
    // picture is reported through the static listener alone.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(profile->getAvatar(), "gone_max-iphone4s.jpg");
    EXPECT_EQ(profile->getId(), std::string(state()["profile"]["id"].GetString()));
}

TEST_F(ProfilePicturesTest, TheServersProfileCarriesEveryKey) {
    load();
    ASSERT_TRUE(answered(kGetProfile, 1));
    ASSERT_TRUE(waitFor([this] { return !events.empty(); }, std::chrono::seconds(30)));
    const zv::ApiObject& data = profile->getData();
    // Checks presence, not values. The hour and minute keys are expected both here and in the
    // limits below, so each place is checked on its own.
    for (const char* key :
         {"id", "nickname", "image", "customImages", "level", "totalPoints", "isLevelUpActive",
          "isMaxPointsInLevelUpReached", "tries", "hours", "triesLeft", "hoursLeft", "minutesLeft", "gameSpeed",
          "fbConnected", "authLevel", "registrationRequired", "limitsInfo", "userNameRequired", "powerUps",
          "showReviewRequest", "anonymousGamesLimit", "statInfo", "zvModifiers", "gaDimensions",
          "firebaseUserProperties"})
        EXPECT_TRUE(data.isKeySet(key)) << key;
    for (const char* key : {"quizzesLeft", "quizzes", "hours", "hoursLeft", "minutesLeft", "notifyMe"})
        EXPECT_TRUE(profile->getLimitsInfo().isKeySet(key)) << key;
    for (const char* key : {"copyCat", "remove2", "doubleDown"}) EXPECT_TRUE(data["powerUps"].isKeySet(key)) << key;
    EXPECT_EQ(profile->getStats().size(), 18);
    // The picture came from the server's own host and lies on disk under its name.
    EXPECT_EQ(fetched(), std::vector<std::string>{picturePath(profile->getAvatar())});
    EXPECT_TRUE(onDisk(profile->getAvatar()));
}

TEST_F(ProfilePicturesTest, TheGameSpeedIsSentOnlyWhenItChangesAndKeptAtOnce) {
    const char* const kSpeed = "Game.setDefaultSpeed";
    load();
    ASSERT_TRUE(answered(kGetProfile, 1));
    ASSERT_EQ(profile->getGameSpeed(), "normal");
    profile->setGameSpeed("normal");
    // Setting the speed it already has must not produce a call.
    EXPECT_EQ(server.count(kSpeed), 0u);

    profile->setGameSpeed("faster");
    // Read before the server has answered, which shows that the new value does not wait for the
    // reply.
    EXPECT_EQ(profile->getGameSpeed(), "faster");
    ASSERT_TRUE(answered(kSpeed, 1));
    ASSERT_EQ(server.count(kSpeed), 1u);
    const rapidjson::Document sent = args(server.requests(kSpeed).at(0));
    EXPECT_EQ(memberNames(sent), (std::vector<std::string>{"sid", "value"}));
    EXPECT_EQ(std::string(sent["sid"].GetString()), sid);
    EXPECT_EQ(std::string(sent["value"].GetString()), "faster");
    EXPECT_EQ(std::string(state()["profile"]["gameSpeed"].GetString()), "faster");
    EXPECT_EQ(failures, 0);

    // A dropped call is not noticed here: the local value has changed.
    ASSERT_TRUE(server.reset());
    ASSERT_TRUE(server.drop(kSpeed));
    profile->setGameSpeed("slower");
    EXPECT_EQ(profile->getGameSpeed(), "slower");
    ASSERT_TRUE(waitForRequests(kSpeed, 1));
    ASSERT_TRUE(settle());
    pump();
    EXPECT_EQ(profile->getGameSpeed(), "slower");
    // Only the network-failure handling hears of it.
    EXPECT_GT(failures, 0);
}

using ProfileLevelUpItemTest = account_test::SessionFixture;

TEST_F(ProfileLevelUpItemTest, TheItemOutlivesARestartAndIsWrittenOnlyWhenItChanges) {
    // The stored key is the constant followed by the profile's id, so each player has an item of
    // their own.
    const std::string key = std::string(zv::Profile::kLevelUpMessageShownKey) + "P1";
    const std::string active = R"({"id":"P1","isLevelUpActive":true})";
    const std::string inactive = R"({"id":"P1","isLevelUpActive":false})";
    {
        zv::Profile profile(api);
        profile.set(active);
        EXPECT_FALSE(profile.isLevelUpMessageShown());
        profile.setLevelUpMessageShown(true);
        EXPECT_TRUE(profile.isLevelUpMessageShown());
    }
    // The first profile is gone by now, so the flag read after the restart must come from the
    // store.
    restart();
    {
        zv::Profile profile(api);
        profile.set(active);
        EXPECT_TRUE(profile.isLevelUpMessageShown());
        // The level-up is over: the message shows again at the next one.
        profile.set(inactive);
        EXPECT_FALSE(profile.isLevelUpMessageShown());
    }
    restart();
    {
        zv::Profile profile(api);
        // A new level-up for the same player: the flag was cleared by the inactive profile above,
        // and the clearing has survived the restart.
        profile.set(active);
        EXPECT_FALSE(profile.isLevelUpMessageShown());
        // The default "absent" tells a missing item from a stored "0": clearing overwrites the
        // item and does not remove it.
        EXPECT_EQ(zv::DataStore::getInstance()->getItem(key, "absent"), "0");
    }

    // From here on the store's file must stay as written now, byte for byte.
    const std::string file = "{ \"" + key + "\" : \"0\" }";
    ASSERT_TRUE(zv::Files::getInstance()->writeStringToFile(file, zv::DataStore::kFileName));
    restart();
    zv::Profile player(api);
    // The item is already "0", so an inactive profile has nothing to change and must not cause a
    // write.
    player.set(inactive);
    EXPECT_FALSE(player.isLevelUpMessageShown());
    zv::Profile opponent(api);
    // Twenty ids without an item, opp0 to opp19. Clearing a flag that was never set must not
    // create one; opp3 is looked up below as a sample.
    for (int i = 0; i < 20; ++i) opponent.set("{\"id\":\"opp" + std::to_string(i) + "\",\"isLevelUpActive\":false}");
    zv::Profile anonymous(api);
    anonymous.set(std::string(R"({"level":3,"isLevelUpActive":false})"));
    // Without an id the key would be the bare constant, shared by all such profiles. The call is
    // therefore refused and logged, and the flag stays false.
    anonymous.setLevelUpMessageShown(true);
    EXPECT_FALSE(anonymous.isLevelUpMessageShown());
    EXPECT_FALSE(zv::DataStore::getInstance()->isItemExists(zv::Profile::kLevelUpMessageShownKey));
    EXPECT_FALSE(zv::DataStore::getInstance()->isItemExists(std::string(zv::Profile::kLevelUpMessageShownKey) + "opp3"));
    EXPECT_EQ(zv::Files::getInstance()->readStringFromFile(zv::DataStore::kFileName), file);
    EXPECT_TRUE(log().contains("the profile has no id; nothing stored"));
}

}  // namespace
