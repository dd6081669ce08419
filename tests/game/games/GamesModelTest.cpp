#include "account/session/Session.h"
#include "api/Api.h"
#include "game/games/GamesModel.h"
#include "support/ServerFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

class GamesModelTest : public testing_support::ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        api.setServerAddress(server.address());
        api.setFailListener([this](void*) { ++failures; });
        bool loaded = false;
        api.init([&loaded](void*) { loaded = true; }, {});
        ASSERT_TRUE(waitFor([&] { return loaded; }, std::chrono::seconds(20)));
        zv::ApiObject args;
        args["deviceType"] = "iphone5";
        std::string sid;
        api.call("Auth", "createSession", args, [&sid](const zv::ApiObject& result) { sid = result.getString(); }, {});
        ASSERT_TRUE(waitFor([&] { return !sid.empty(); }, std::chrono::seconds(20)));
        zv::Session::resetForTests();
        session = std::make_unique<zv::Session>(api);
        session->set(R"({"sid":")" + sid + R"("})");
        ASSERT_TRUE(settle());
        ASSERT_TRUE(server.reset());
    }
    void TearDown() override {
        settle();
        pump();
        session.reset();
        zv::Session::resetForTests();
        ServerFixture::TearDown();
    }

    zv::Api api;
    std::unique_ptr<zv::Session> session;
    int failures = 0;
};

TEST_F(GamesModelTest, LoadAsksForTheCurrentGamesAndCallsOkOnTheAnswer) {
    zv::GamesModel games(api);
    EXPECT_EQ(games.getGames().getJSONString(), "[]");
    ASSERT_TRUE(server.replyResult("GameWithFriend.getCurrentGames", R"([{"id":"7","stage":2}])", 1));
    int ok = 0;
    int fail = 0;
    games.load([&ok](void* argument) {
        EXPECT_EQ(argument, nullptr);
        ++ok;
    }, [&fail](void*) { ++fail; });
    ASSERT_TRUE(waitFor([&] { return ok > 0; }, std::chrono::seconds(20)));
    EXPECT_EQ(games.getGames().getJSONString(), R"([{"id":"7","stage":2}])");
    const auto requests = server.requests("GameWithFriend.getCurrentGames");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].body.find(zv::Session::getSid()), std::string::npos);

    // The server's own answer: this session has no games yet.
    games.load([&ok](void*) { ++ok; }, {});
    ASSERT_TRUE(waitFor([&] { return ok > 1; }, std::chrono::seconds(20)));
    EXPECT_EQ(games.getGames().getJSONString(), "[]");
    EXPECT_EQ(fail, 0);
}

TEST_F(GamesModelTest, AFailedLoadCallsFailAndKeepsTheGames) {
    zv::GamesModel games(api);
    ASSERT_TRUE(server.drop("GameWithFriend.getCurrentGames"));
    int ok = 0;
    int fail = 0;
    games.load([&ok](void*) { ++ok; }, [&fail](void* argument) {
        EXPECT_EQ(argument, nullptr);
        ++fail;
    });
    ASSERT_TRUE(waitFor([&] { return fail > 0; }, std::chrono::seconds(30)));
    ASSERT_TRUE(settle());
    pump();
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(fail, 1);
    EXPECT_GT(failures, 0);
    EXPECT_EQ(games.getGames().getJSONString(), "[]");
}

TEST_F(GamesModelTest, AnAnswerThatIsNoListKeepsTheGamesAndStillCallsOk) {
    zv::GamesModel games(api);
    ASSERT_TRUE(server.replyResult("GameWithFriend.getCurrentGames", R"({"games":1})"));
    int ok = 0;
    games.load([&ok](void*) { ++ok; }, {});
    ASSERT_TRUE(waitFor([&] { return ok > 0; }, std::chrono::seconds(20)));
    EXPECT_EQ(games.getGames().getJSONString(), "[]");
    EXPECT_TRUE(log().contains("getCurrentGames gave no list"));
}

}  // namespace
