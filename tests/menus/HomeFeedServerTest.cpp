#include "HomeAppFixture.h"

#include "ui/scroll/TableScrollView.h"
#include "ui/scroll/TableView.h"

#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace {

// The fake server's home feed: a game of every stage and the tips, shown
// on the home screen, and the server's answers to the feed's actions.
class HomeFeedServerTest : public home_test::HomeAppFixture {
protected:
    void SetUp() override {
        HomeAppFixture::SetUp();
        ASSERT_TRUE(server.homeFeed(sid));
    }

    // The reply's "code" of one call; -1 when no reply came.
    int code(const std::string& service, const std::string& method, const char* key, const std::string& id) {
        zv::ApiObject a;
        a["sid"] = sid;
        a[key] = id;
        int result = -1;
        bool done = false;
        api.call(
            service, method, a,
            [&](const zv::ApiObject& reply) {
                result = reply.isKeySet("code") ? reply["code"].getInt() : -2;
                done = true;
            },
            [&](void*) { done = true; });
        waitFor([&] { return done; }, std::chrono::seconds(20));
        return result;
    }
    // The session's games on the server: id -> stage.
    std::map<std::string, std::string> serverGames() {
        std::map<std::string, std::string> games;
        rapidjson::Document s = state();
        for (const auto& g : s["games"].GetArray()) games[g["id"].GetString()] = g["stage"].GetString();
        return games;
    }
    // The game of that stage on the server, and its friend's id.
    std::pair<std::string, std::string> gameOfStage(const std::string& stage) {
        rapidjson::Document s = state();
        for (const auto& g : s["games"].GetArray())
            if (stage == g["stage"].GetString()) return {g["id"].GetString(), g["friend"]["id"].GetString()};
        return {};
    }
};

TEST_F(HomeFeedServerTest, HomeShowsEveryRowKindOfTheServersFeed) {
    models->playerProfile.set(std::string(
        R"({"id":"p1","nickname":"Cleo","authLevel":1,"level":4,"totalPoints":"1234","isLevelUpActive":true,)"
        R"("tries":"3","hours":"24","zvModifiers":[]})"));
    models->playerProfile.setLevelUpMessageShown(true);
    bool games = false, tips = false;
    models->games.load([&](void*) { games = true; }, {});
    models->tips.load([&](void*) { tips = true; }, {});
    ASSERT_TRUE(waitFor([&] { return games && tips; }, std::chrono::seconds(20)));
    zv::ApiObject data;
    data["from"] = "LoadingScreenState";
    data["to"] = "HomeScreenState";
    recorder->sendEvent("screens.makeTransition.begun", data);
    recorder->sendEvent("screens.makeTransition.ended", data);
    advance(2.0);

    // Every known stage, the declined result among them; the unknown one left out.
    std::vector<std::string> ids;
    for (const zv::GameModel& shown : feed()->getGames()) ids.push_back(shown.getId());
    EXPECT_EQ(ids, (std::vector<std::string>{"hf1", "hf2", "hf3", "hf4", "hf5", "hf6", "hf7", "hf8", "hf9", "hf10",
                                             "hf11", "hf13"}));
    EXPECT_EQ(feed()->getTips().size(), 5u) << "every tip of a known type, the poll left out";
    EXPECT_EQ(feed()->itemIndexByType(zv::FeedType::EmailVerification), 1);
    EXPECT_EQ(feed()->itemIndexByType(zv::FeedType::LevelUp), 2);

    // The whole feed, a window at a time.
    zv::TableView* table = feed()->getTableScrollView()->getTableView();
    const float top = table->minContainerOffset().y;
    const float page = 0.9f * table->getViewSize().height;
    int shot = 0;
    for (float y = top; shot < 12; y += page) {
        table->setContentOffset(engine::Vec2(0, std::min(y, table->maxContainerOffset().y)));
        step();
        screenshot("home-feed-server-" + std::to_string(++shot));
        if (y >= table->maxContainerOffset().y) break;
    }
    EXPECT_GT(shot, 2);
}

// Decline, dismiss and nudge answer 0 for an unknown game; the invitation
// answers take the friend's invitation rows away and answer 0 when neither
// a friend nor a row matched.
TEST_F(HomeFeedServerTest, FeedActionsChangeTheServersGames) {
    EXPECT_EQ(code("GameWithFriend", "nudge", "idGame", "hf4"), 1);
    EXPECT_EQ(serverGames()["hf4"], "wait");
    EXPECT_EQ(code("GameWithFriend", "declineGame", "idGame", "hf1"), 1);
    EXPECT_EQ(code("GameWithFriend", "dismiss", "idGame", "hf7"), 1);
    EXPECT_EQ(serverGames().count("hf1"), 0u);
    EXPECT_EQ(serverGames().count("hf7"), 0u);
    for (const char* method : {"nudge", "declineGame", "dismiss"}) {
        SCOPED_TRACE(method);
        EXPECT_EQ(code("GameWithFriend", method, "idGame", "no-such-game"), 0);
    }

    struct Case {
        const char* method;
        const char* stage;
    } cases[] = {
        {"acceptInvitation", "friendAccept"},
        {"dismissInvitation", "friendAwaitingResponse"},
        {"removeInvitation", "friendDidNoAcceptInvitation"},
        {"removeInvitation", "friendAcceptedInvitation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        const auto row = gameOfStage(c.stage);
        ASSERT_FALSE(row.first.empty());
        EXPECT_EQ(code("Friends", c.method, "id", row.second), 1);
        EXPECT_EQ(serverGames().count(row.first), 0u);
    }
    for (const char* method :
         {"acceptInvitation", "declineInvitation", "dismissInvitation", "removeInvitation", "withdrawInvitation"}) {
        SCOPED_TRACE(method);
        EXPECT_EQ(code("Friends", method, "id", "nobody"), 0);
    }
}

}  // namespace

namespace {

// A registered player's own games with friends, as the server first lists
// them (no seeded feed): each row shows the server's line naming the opponent.
class HomeFeedFriendGamesTest : public home_test::HomeAppFixture {};

TEST_F(HomeFeedFriendGamesTest, GameRowsShowTheServersLineWithTheOpponent) {
    bool games = false;
    models->games.load([&](void*) { games = true; }, {});
    ASSERT_TRUE(waitFor([&] { return games; }, std::chrono::seconds(20)));
    home().setGamesAndTips(models->games.getGames(), std::vector<zv::Tip>{});
    step();

    ASSERT_FALSE(feed()->getGames().empty());
    int shown = 0;
    for (int position = 0; position < static_cast<int>(feed()->getItems().size()); ++position) {
        zv::TableScrollViewItem* row = feed()->createItem(position);
        engine::Label* text = nullptr;
        const zv::GameModel* game = nullptr;
        if (auto* one = dynamic_cast<zv::OngoingGameScrollViewItemOneButton*>(row)) {
            text = one->getText();
            game = one->getGameModel();
        } else if (auto* two = dynamic_cast<zv::OngoingGameScrollViewItemTwoButtons*>(row)) {
            text = two->getText();
            game = two->getGameModel();
        }
        if (!text || !game) continue;
        ++shown;
        const std::string nickname = game->getOpponent().getNickname();
        ASSERT_FALSE(nickname.empty());
        EXPECT_NE(text->getString().find(nickname), std::string::npos)
            << "row of game " << game->getId() << " reads \"" << text->getString() << "\"";
        EXPECT_TRUE(text->isVisible());
    }
    EXPECT_EQ(shown, static_cast<int>(feed()->getGames().size()));
}

}  // namespace
