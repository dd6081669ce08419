#include "SessionFixture.h"

#include "account/profile/Profile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

const char* const kGetProfile = "Auth.getMyProfile";

enum class Reply { Server, Script, Dropped };

struct LoadRow {
    const char* name;
    Reply reply;
    const char* result;  // the scripted result
    bool replaced;       // the profile is the reply's; `ok` ran
};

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
    ASSERT_TRUE(server.reset());
    if (row.reply == Reply::Script) {
        ASSERT_TRUE(server.replyResult(kGetProfile, row.result));
    }
    if (row.reply == Reply::Dropped) {
        ASSERT_TRUE(server.drop(kGetProfile));
    }
    zv::Profile profile(api);
    profile.set(R"({"id":"before","level":1})");
    int ok = 0;
    int fail = 0;
    profile.load([&ok](void* argument) { ok += argument == nullptr; }, [&fail](void*) { ++fail; });
    ASSERT_TRUE(answered(kGetProfile, row.reply == Reply::Dropped ? 5 : 1));
    EXPECT_EQ(std::string(args(server.requests(kGetProfile).at(0))["sid"].GetString()), zv::Session::getSid());
    EXPECT_EQ(ok, row.replaced ? 1 : 0);
    EXPECT_EQ(fail, row.reply == Reply::Dropped ? 1 : 0);
    if (row.reply == Reply::Server) {
        EXPECT_FALSE(profile.getId().empty());
        EXPECT_NE(profile.getId(), "before");
    } else {
        EXPECT_EQ(profile.getId(), row.replaced ? "77" : "before");
    }
    // A reply that is no profile counts as a failed call.
    const bool refused = row.reply == Reply::Script && !row.replaced;
    EXPECT_EQ(refused, log().contains("getMyProfile gave no profile"));
    if (refused) {
        EXPECT_EQ(reported, std::vector<int>{-1});
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ProfileLoadTest, testing::ValuesIn(kLoadRows),
                         [](const testing::TestParamInfo<LoadRow>& info) { return std::string(info.param.name); });

using ProfileTest = account_test::SessionFixture;

TEST_F(ProfileTest, AnAnswerAfterTheProfileIsGoneIsDropped) {
    init();
    ASSERT_TRUE(answered("Auth.createSession", 1));
    ASSERT_TRUE(server.delay(kGetProfile, 0.3));
    int ok = 0;
    {
        zv::Profile profile(api);
        profile.load([&ok](void*) { ++ok; }, {});
    }
    ASSERT_TRUE(answered(kGetProfile, 1));
    EXPECT_EQ(ok, 0);
}

}  // namespace
