// Reading and changing a profile that is set from JSON, without a server.
#include "account/friends/FriendModel.h"
#include "account/profile/Profile.h"
#include "api/Api.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using zv::Profile;

std::string yes(bool value) { return value ? "true" : "false"; }
std::string num(int value) { return std::to_string(value); }

// An unordered_map has no fixed iteration order, so the pairs are put in text order before they
// are joined; otherwise the expected strings could differ between standard libraries. The input
// {"d2":"b","d1":7} becomes "d1=7,d2=b", and an empty map gives an empty string.
std::string sorted(const std::unordered_map<std::string, std::string>& map) {
    std::vector<std::string> pairs;
    for (const auto& [key, value] : map) pairs.push_back(key + "=" + value);
    std::sort(pairs.begin(), pairs.end());
    std::string out;
    for (const auto& pair : pairs) out += (out.empty() ? "" : ",") + pair;
    return out;
}

// Unlike sorted, this keeps the order of the items, so a row that uses it also checks the order in
// which the profile delivered them.
std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ",") + item;
    return out;
}

// Puts the raw level next to the two answers derived from it, so that one string shows the whole
// mapping: 0 is neither authorized nor waiting for verification, 1 is both, and 2 is authorized
// with nothing left to verify.
std::string authorisation(const Profile& p) {
    return num(p.getAuthLevel()) + " authorized=" + yes(p.isAuthorized()) +
           " verify=" + yes(p.isEmailVerificationRequired());
}
std::string hardLogin(const Profile& p) { return yes(p.isNeedShowHardLoginScreen()); }
// The output vector starts with the marker "kept" because getCustomImages fills a vector owned by
// the caller. A result of "kept" means the vector was left alone, as with an absent key or a value
// that is no array. An empty array must clear it and give "", and a filled array must replace the
// marker instead of appending to it.
std::string customImages(const Profile& p) {
    std::vector<std::string> out{"kept"};
    p.getCustomImages(out);
    return joined(out);
}
// The order is copyCat, remove2, doubleDown, so three different counts in a row, such as 2/4/1,
// reveal a getter that reads its neighbour's key.
std::string powerUps(const Profile& p) {
    return num(p.getCopyCatCount()) + "/" + num(p.getRemove2Count()) + "/" + num(p.getDoubleDownCount());
}

// One case of the parameterized test: the JSON given to a new profile, a function that turns what
// is read into text, and the text it must produce. Turning every result into text lets getters of
// different types share one table.
struct GetterRow {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    const char* json;
    // Takes captureless lambdas as well as the named helpers above, so checks used by several rows
    // need to be written only once.
    std::function<std::string(const Profile&)> read;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GetterRow. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const GetterRow& row, std::ostream* out) { *out << row.name << " " << row.json; }

// Many keys appear here in several forms: absent, of the wanted type, and of another type.
// Strictness differs by key: isLevelUpActive accepts only a JSON true, so 1 and "true" read as
// false, while level accepts both 12 and "12". A level that is an object falls back to 0 and empty
// text, just like an absent one.
const GetterRow kGetterRows[] = {
    {"LevelUpActiveOneIsNotTrue", R"({"id":"1","isLevelUpActive":1})",
     [](const Profile& p) { return yes(p.isLevelUpActive()); }, "false"},
    {"LevelUpActiveTextIsNotTrue", R"({"id":"1","isLevelUpActive":"true"})",
     [](const Profile& p) { return yes(p.isLevelUpActive()); }, "false"},
    {"LevelUpActiveTrue", R"({"id":"1","isLevelUpActive":true})",
     [](const Profile& p) { return yes(p.isLevelUpActive()); }, "true"},
    {"LevelUpActiveAbsent", R"({"id":"1"})", [](const Profile& p) { return yes(p.isLevelUpActive()); }, "false"},
    {"MaxPointsAndReviewAbsent", R"({"id":"1"})",
     [](const Profile& p) { return yes(p.isMaxPointsInLevelUpReached()) + yes(p.getShowReviewRequest()); },
     "falsefalse"},
    {"LevelAsText", R"({"id":"1","level":"12"})",
     [](const Profile& p) { return num(p.getLevel()) + " " + p.getLevelStr(); }, "12 12"},
    {"LevelAsInteger", R"({"id":"1","level":12})",
     [](const Profile& p) { return num(p.getLevel()) + " " + p.getLevelStr(); }, "12 12"},
    {"LevelAbsent", R"({"id":"1"})", [](const Profile& p) { return num(p.getLevel()) + " " + p.getLevelStr(); },
     "0 "},
    {"LevelAnObject", R"({"id":"1","level":{"n":3}})",
     [](const Profile& p) { return num(p.getLevel()) + " " + p.getLevelStr(); }, "0 "},
    {"CountsAsTextAndNumbers", R"({"id":"1","totalPoints":"900","triesLeft":2,"hoursLeft":"5","minutesLeft":7})",
     [](const Profile& p) {
         // Each number is followed directly by its text form, so the digits appear twice:
         // triesLeft 2 gives "2" and "2", hence "22", and totalPoints "900" gives "900900". A
         // getter pair that disagreed would break the repetition.
         return num(p.getTotalPoints()) + p.getTotalPointsStr() + " " + num(p.getTriesLeft()) + p.getTriesLeftStr() +
                " " + num(p.getHoursLeft()) + p.getHoursLeftStr() + " " + num(p.getMinutesLeft()) +
                p.getMinutesLeftStr();
     },
     "900900 22 55 77"},
    {"LevelUpPeriod", R"({"id":"1","tries":3,"hours":24})",
     [](const Profile& p) { return p.getTriesLevelUpStr() + "/" + p.getHoursLevelUpStr(); }, "3/24"},
    {"MissingRequiredKeys", R"({"id":"1"})",
     [](const Profile& p) {
         // The brackets make it visible that all five texts are empty. The three counts are added
         // up, so the single 0 stands for all of them.
         return "[" + p.getNickname() + p.getAvatar() + p.getGameSpeed() + p.getTotalPointsStr() +
                p.getTriesLevelUpStr() + "]" + num(p.getTotalPoints() + p.getTriesLeft() + p.getAnonymousGamesLimit()) +
                yes(p.isFBConnected()) + yes(p.isRegistrationRequired()) + yes(p.isUserNameRequired()) +
                powerUps(p) + p.getLimitsInfo().getJSONString();
     },
     "[]0falsefalsefalse0/0/0{}"},
    {"TextKeysOfAnotherType", R"({"id":"1","nickname":["Ann"],"gameSpeed":true,"image":{"url":"x"}})",
     [](const Profile& p) { return "[" + p.getNickname() + p.getGameSpeed() + p.getAvatar() + "]"; }, "[]"},
    {"GameSpeedAnInteger", R"({"id":"1","gameSpeed":3})", [](const Profile& p) { return p.getGameSpeed(); }, "3"},
    {"AuthLevelGuest", R"({"id":"1","authLevel":0})", authorisation, "0 authorized=false verify=false"},
    {"AuthLevelUnverified", R"({"id":"1","authLevel":1})", authorisation, "1 authorized=true verify=true"},
    {"AuthLevelVerified", R"({"id":"1","authLevel":2})", authorisation, "2 authorized=true verify=false"},
    {"FacebookConnected", R"({"id":"1","fbConnected":1})", [](const Profile& p) { return yes(p.isFBConnected()); },
     "true"},
    {"RequiredFlagsExactlyOne", R"({"id":"1","registrationRequired":2,"userNameRequired":1})",
     [](const Profile& p) { return yes(p.isRegistrationRequired()) + yes(p.isUserNameRequired()); }, "falsetrue"},
    {"HardLoginNoQuizLeft", R"({"id":"1","registrationRequired":1,"limitsInfo":{"quizzesLeft":0}})", hardLogin,
     "true"},
    {"HardLoginAsText", R"({"id":"1","registrationRequired":"1","limitsInfo":{"quizzesLeft":"0"}})", hardLogin,
     "true"},
    {"HardLoginQuizzesLeft", R"({"id":"1","registrationRequired":1,"limitsInfo":{"quizzesLeft":2}})", hardLogin,
     "false"},
    {"HardLoginNotRequired", R"({"id":"1","registrationRequired":0,"limitsInfo":{"quizzesLeft":0}})", hardLogin,
     "false"},
    {"HardLoginWithoutLimits", R"({"id":"1","registrationRequired":1})", hardLogin, "false"},
    {"HardLoginLimitsNotAnObject", R"({"id":"1","registrationRequired":1,"limitsInfo":[0]})", hardLogin, "false"},
    {"LimitsInfoCopied", R"({"id":"1","limitsInfo":{"quizzesLeft":4,"notifyMe":1}})",
     [](const Profile& p) { return p.getLimitsInfo().getJSONString(); }, R"({"quizzesLeft":4,"notifyMe":1})"},
    {"StatsAbsent", R"({"id":"1"})", [](const Profile& p) { return p.getStats().getJSONString(); }, "{}"},
    {"StatsNotAnObject", R"({"id":"1","statInfo":"none"})",
     [](const Profile& p) { return p.getStats().getJSONString(); }, "{}"},
    {"StatsPresent", R"({"id":"1","statInfo":{"quizzesWon":3,"bestCategory":"music"}})",
     [](const Profile& p) { return p.getStats().getJSONString(); }, R"({"quizzesWon":3,"bestCategory":"music"})"},
    {"MapsAbsent", R"({"id":"1"})",
     [](const Profile& p) { return sorted(p.getDimensionsMap()) + "|" + sorted(p.getFirebaseUserProperties()); },
     "|"},
    {"MapsWithValues", R"({"id":"1","gaDimensions":{"d2":"b","d1":7},"firebaseUserProperties":{"tier":"gold"}})",
     [](const Profile& p) { return sorted(p.getDimensionsMap()) + "|" + sorted(p.getFirebaseUserProperties()); },
     "d1=7,d2=b|tier=gold"},
    {"CustomImagesNotAnArray", R"({"id":"1","customImages":"https://h/a.png"})", customImages, "kept"},
    {"CustomImagesAbsent", R"({"id":"1"})", customImages, "kept"},
    {"CustomImagesReducedToFiles", R"({"id":"1","customImages":["https://h/p/a.png","b.jpg",7]})", customImages,
     "a.png,b.jpg,7"},
    {"CustomImagesEmpty", R"({"id":"1","customImages":[]})", customImages, ""},
    {"ImageUrl", R"({"id":"1","image":"https://h/pictures/iphone5/me.png"})",
     [](const Profile& p) { return "[" + p.getAvatar() + "]"; }, "[me.png]"},
    {"ImageAFileName", R"({"id":"1","image":"me.png"})", [](const Profile& p) { return "[" + p.getAvatar() + "]"; },
     "[me.png]"},
    {"ImageEndingInSlash", R"({"id":"1","image":"https://h/pictures/"})",
     [](const Profile& p) { return "[" + p.getAvatar() + "]"; }, "[]"},
    {"PowerUps", R"({"id":"1","powerUps":{"copyCat":2,"remove2":"4","doubleDown":1}})", powerUps, "2/4/1"},
    {"PowerUpsNotAnObject", R"({"id":"1","powerUps":[1,2,3]})", powerUps, "0/0/0"},
    {"IdAsNumber", R"({"id":42})", [](const Profile& p) { return p.getId() + yes(p.isEmpty()); }, "42false"},
    {"IdNull", R"({"id":null,"level":3})", [](const Profile& p) { return "[" + p.getId() + "]" + yes(p.isEmpty()); },
     "[]true"},
    {"IdAbsent", R"({"level":3})", [](const Profile& p) { return "[" + p.getId() + "]" + yes(p.isEmpty()); },
     "[]true"},
};

class ProfileReadingTest : public testing_support::EngineFixture {
protected:
    // A member of the fixture, so each test gets its own. It is built after the EngineFixture base
    // and destroyed before it, and it outlives the profiles, which are local to the test bodies.
    zv::Api api;
};

// The fixture already brings in the GoogleTest base class, so only the parameter interface is
// added here; TestWithParam would bring in that base a second time.
class ProfileGetterTest : public ProfileReadingTest, public testing::WithParamInterface<GetterRow> {};

TEST_P(ProfileGetterTest, ReadsTheKeyOrItsDefault) {
    const GetterRow& row = GetParam();
    Profile profile(api);
    profile.set(std::string(row.json));
    EXPECT_EQ(row.read(profile), row.expected);
    // Reading changed nothing: absent keys were not added.
    zv::ApiObject expected;
    // The same text is parsed a second time without a profile, which gives the key names to
    // compare with.
    expected.parseJSON(row.json);
    std::vector<std::string> names;
    // GetObject requires an object, so each row's JSON must be one at its top level. Only
    // top-level names are compared, in order and without values: after the LevelAbsent row the
    // list must still be just "id", although getLevel and getLevelStr asked for "level".
    for (const auto& member : profile.getData().getData().GetObject()) names.emplace_back(member.name.GetString());
    std::vector<std::string> sent;
    for (const auto& member : expected.getData().GetObject()) sent.emplace_back(member.name.GetString());
    EXPECT_EQ(names, sent);
}

// The generator at the end names each test after its row instead of its index, so a single case
// can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Rows, ProfileGetterTest, testing::ValuesIn(kGetterRows),
                         [](const testing::TestParamInfo<GetterRow>& info) { return std::string(info.param.name); });

// Nothing is ever set here, so each getter has to cope with missing data. Emptiness is checked
// before and after the reads, because a getter that inserted its default would turn the empty
// object into a filled one.
TEST_F(ProfileReadingTest, ANewProfileIsEmptyAndStaysSoWhenRead) {
    Profile profile(api);
    EXPECT_TRUE(profile.isEmpty());
    EXPECT_EQ(profile.getId(), "");
    EXPECT_EQ(profile.getLevel(), 0);
    EXPECT_FALSE(profile.isLevelUpActive());
    EXPECT_FALSE(profile.isLevelUpMessageShown());
    EXPECT_EQ(profile.getStats().getJSONString(), "{}");
    EXPECT_TRUE(profile.getDimensionsMap().empty());
    EXPECT_TRUE(profile.getFirebaseUserProperties().empty());
    // The disjunction is false only if all three flags are false.
    EXPECT_FALSE(profile.isFirstStartWithGame() || profile.isWithoutPowerups() || profile.isWithoutLevelUp());
    EXPECT_TRUE(profile.isEmpty());
    EXPECT_EQ(profile.getData().getJSONString(), "{}");
}

// The flags are state that lasts from one set to the next. A profile without zvModifiers leaves
// them alone, while one that has the key replaces all three, so names missing from the new list
// are switched off.
TEST_F(ProfileReadingTest, TheModifierFlagsFollowEachProfileThatCarriesThem) {
    struct Step {
        const char* json;
        const char* flags;  // first start, without power-ups, without level-up
    };
    // The order matters, since all steps act on one profile. The second step shows that flags are
    // kept only because the first raised them, and the last shows clearing only because the step
    // before it left "100". Unknown names and the number 3 are skipped without disturbing their
    // neighbours.
    const Step steps[] = {
        {R"({"id":"1","zvModifiers":["firstStartWithGame","withoutPowerups","withoutLevelUp"]})", "111"},
        {R"({"id":"1","level":2})", "111"},  // absent: kept
        {R"({"id":"1","zvModifiers":["withoutPowerups"]})", "010"},
        {R"({"id":"1","zvModifiers":["somethingNew"]})", "000"},
        {R"({"id":"1","zvModifiers":["withoutLevelUp",3,"firstStartWithGame"]})", "101"},
        {R"({"id":"1","zvModifiers":[]})", "000"},
        {R"({"id":"1","zvModifiers":["firstStartWithGame"]})", "100"},
        {R"({"id":"1","zvModifiers":"withoutPowerups"})", "000"},  // not a list: cleared, nothing set
    };
    Profile profile(api);
    for (const Step& step : steps) {
        profile.set(std::string(step.json));
        const std::string flags = std::string(profile.isFirstStartWithGame() ? "1" : "0") +
                                  (profile.isWithoutPowerups() ? "1" : "0") + (profile.isWithoutLevelUp() ? "1" : "0");
        EXPECT_EQ(flags, step.flags) << step.json;
    }
}

// A rejected value must change neither the data nor the flags. The same profile goes through all
// inputs, so each one is compared with the state first loaded.
TEST_F(ProfileReadingTest, WhatIsNoProfileLeavesTheProfileAsItWas) {
    const std::string full =
        R"({"id":"77","nickname":"Ann","image":"ann.png","level":5,"zvModifiers":["withoutPowerups"]})";
    Profile profile(api);
    profile.set(full);
    const std::string before = profile.getData().getJSONString();
    // Covers the empty object, arrays, scalars, and text that is malformed, empty or cut off. An
    // array holding a profile is not unwrapped, so id 9 must not appear.
    for (const char* text : {"{}", "[]", "[{\"id\":\"9\"}]", "5", "null", "\"text\"", "not json", "", "{\"id\":"}) {
        profile.set(std::string(text));
        EXPECT_EQ(profile.getData().getJSONString(), before) << text;
    }
    zv::ApiObject list;
    list.setArray();
    for (const zv::ApiObject& value : {zv::ApiObject(), list}) {
        profile.set(value);
        EXPECT_EQ(profile.getData().getJSONString(), before) << value.getJSONString();
    }
    // What other replies carry when they hold no profile.
    zv::ApiObject reply;
    reply.parseJSON(R"({"status":{"code":1}})");
    // The reply has no updatedProfile key, so what the lookup yields must be turned down like the
    // values above.
    profile.set(zv::ApiObject(reply["updatedProfile"]));
    EXPECT_EQ(profile.getData().getJSONString(), before);
    EXPECT_TRUE(profile.isWithoutPowerups());
    EXPECT_TRUE(log().contains("Profile::set: not a profile"));
}

// The friend's record replaces the data instead of being merged into it: isLevelUpActive and level
// 40 are gone afterwards. The withoutLevelUp flag survives, because the new data carries no
// zvModifiers.
TEST_F(ProfileReadingTest, AFriendsRecordGivesExactlyFourKeysAndKeepsTheFlags) {
    Profile profile(api);
    profile.set(std::string(R"({"id":"1","level":40,"isLevelUpActive":true,"zvModifiers":["withoutLevelUp"]})"));
    zv::ApiObject record;
    // Two adjacent raw literals form one JSON text. On the way into the profile userName becomes
    // nickname and the level "2" becomes the number 2, while fb_name, email, status and text are
    // dropped.
    record.parseJSON(R"({"id":"p103","userName":"Cleo","fb_name":"Cleo F","email":"cleo@example.org",)"
                     R"("status":null,"image":"cleo.jpg","level":"2","text":"hi"})");
    profile.set(zv::FriendModel(record));
    EXPECT_EQ(profile.getData().getJSONString(), R"({"id":"p103","nickname":"Cleo","image":"cleo.jpg","level":2})");
    EXPECT_FALSE(profile.isEmpty());
    EXPECT_TRUE(profile.isWithoutLevelUp());
    EXPECT_EQ(profile.getNickname(), "Cleo");
    EXPECT_EQ(profile.getLevel(), 2);
}

TEST_F(ProfileReadingTest, TheSettersWriteTheirKeys) {
    Profile profile(api);
    profile.set(std::string(R"({"id":"1","authLevel":0,"level":3})"));
    // The setter writes a level, not a boolean: false stores 2 and true stores 1, whatever was
    // there before. The serialized form is compared, so a level stored as text would fail because
    // of its quotes.
    profile.setEmailVerificationRequired(false);
    EXPECT_EQ(profile.getData()["authLevel"].getJSONString(), "2");
    profile.setEmailVerificationRequired(true);
    EXPECT_EQ(profile.getData()["authLevel"].getJSONString(), "1");
    profile.setLevelUpActive(true);
    EXPECT_EQ(profile.getData()["isLevelUpActive"].getJSONString(), "true");
    // The loaded JSON has no powerUps object, so the first of these calls has to create it and the
    // next two must add to it. A count of 0 is written as well, not left out.
    profile.setCopyCatCount(4);
    profile.setRemove2Count(0);
    profile.setDoubleDownCount(9);
    EXPECT_EQ(profile.getData()["powerUps"].getJSONString(), R"({"copyCat":4,"remove2":0,"doubleDown":9})");
}

// Below 99 the level goes up by one, even from -3 to -2. From 99 on it stays as it is, so 120 is
// not pulled down to 99. A level given as text is stored back as a number, "50" becoming 51.
TEST_F(ProfileReadingTest, TheLevelRisesByOneUpTo99) {
    struct Row {
        const char* level;
        const char* after;
    };
    // The level is a piece of JSON source placed into the text below, so the escaped quotes around
    // 50 make it a JSON string. Each element names its type because a braced list of bare braces
    // could not be deduced in a range-for.
    for (const Row& row : {Row{"97", "98"}, Row{"98", "99"}, Row{"99", "99"}, Row{"120", "120"}, Row{"\"50\"", "51"},
                           Row{"-3", "-2"}}) {
        Profile profile(api);
        profile.set("{\"id\":\"1\",\"level\":" + std::string(row.level) + "}");
        profile.incLevel();
        EXPECT_EQ(profile.getData()["level"].getJSONString(), row.after) << row.level;
    }
}

}  // namespace
