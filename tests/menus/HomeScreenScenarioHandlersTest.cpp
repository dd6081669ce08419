#include "../api/AppFixture.h"

#include "game/games/GameModel.h"
#include "menus/HomeScreenCtrl.h"
#include "menus/HomeScreenView.h"
#include "menus/homefeed/OngoingGameScrollViewItemOneButton.h"
#include "menus/homefeed/OngoingGameScrollViewItemTwoButtons.h"
#include "menus/homefeed/OngoingGamesScrollView.h"
#include "screens/root/AppScreenView.h"
#include "ui/CommonButton.h"

#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

zv::GameModel game(const std::string& id, const std::string& stage) {
    zv::ApiObject record;
    record["id"] = id;
    record["stage"] = stage;
    record["friend"]["id"] = "f" + id;
    record["friend"]["userName"] = "Cleo";
    record["friend"]["text"] = "Cleo's turn";
    zv::GameModel model;
    model.setGameData(record);
    return model;
}

engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

// The home scenario's handlers, reached by taps on the home view's buttons
// and feed rows.
class HomeScreenScenarioHandlersTest : public api_test::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        recorder->record({"game.single.setup", "game.single.start", "game.with.friend.setup",
                          "game.with.friend.continue", "game.with.friend.show_results.from_game_list",
                          "game.with.friend.show_results_of_declined_game", "game.with.friend.startnew",
                          "auth.requestLogin", "screens.makeTransition"});
        models->setSessionDataJSON(R"({"sid":"home-sid"})");
        view().initWidgets();
        for (engine::Node* node : view().getScreenWidgets().getNodes()) scene()->addChild(node);
        home().init(&view());
        step();
    }
    void TearDown() override {
        for (engine::Node* node : view().getScreenWidgets().getNodes()) node->removeFromParent();
        view().getScreenWidgets().clear();
        AppFixture::TearDown();
    }

    zv::HomeScreenView& view() { return root->getViews().homeScreenView; }
    zv::HomeScreenCtrl& home() { return ctrls().homeScreenCtrl; }
    zv::OngoingGamesScrollView* feed() { return view().getGamesScrollView(); }
};

TEST_F(HomeScreenScenarioHandlersTest, FriendGameRowsPublishTheSetupThenTheirEvent) {
    struct Case {
        const char* stage;
        std::vector<std::string> events;
    } cases[] = {
        {"challenged", {"game.with.friend.setup", "game.with.friend.continue"}},
        {"nudged", {"game.with.friend.setup", "game.with.friend.continue"}},
        {"waittimeout", {"game.with.friend.setup", "game.with.friend.show_results.from_game_list"}},
        {"friendAcceptedInvitation", {"game.with.friend.setup", "game.with.friend.startnew"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        recorder->events.clear();
        home().setGames(std::vector<zv::GameModel>{game("g", c.stage)});
        step();
        zv::TableScrollViewItem* row = feed()->createItem(1);
        ASSERT_NE(row, nullptr);
        engine::Node* target = nullptr;
        if (auto* one = dynamic_cast<zv::OngoingGameScrollViewItemOneButton*>(row)) target = one->getButton();
        if (auto* two = dynamic_cast<zv::OngoingGameScrollViewItemTwoButtons*>(row)) target = two->getButton();
        ASSERT_NE(target, nullptr);
        tap(centreOf(target));
        EXPECT_EQ(recorder->events, c.events);
    }
}

TEST_F(HomeScreenScenarioHandlersTest, PlayNowStartsASingleGameAndAGuestIsAskedToLogInForAFriendGame) {
    models->playerProfile.getJSON()["authLevel"] = 0;
    tap(view().getScreenWidgets().getNodes()[5]->getPosition());
    tap(view().getScreenWidgets().getNodes()[6]->getPosition());
    // The single game's flow answers its start with the matching screen;
    // the guest's Play a Friend only asks for a log-in.
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"game.single.setup", "game.single.start",
                                        "screens.makeTransition:OpponentMatchingScreenState", "auth.requestLogin"}));
    recorder->events.clear();

    models->playerProfile.getJSON()["authLevel"] = 2;
    tap(view().getScreenWidgets().getNodes()[6]->getPosition());
    EXPECT_EQ(transitions(), std::vector<std::string>{"PlayAFriendScreenState"});
}

}  // namespace

namespace {

TEST_F(HomeScreenScenarioHandlersTest, ArrivingHomeShowsThePlayerAndTheFeedFromTheModels) {
    models->playerProfile.set(std::string(R"({"id":"p1","nickname":"Cleo","authLevel":1,"level":4})"));
    zv::ApiObject data;
    data["from"] = "LoadingScreenState";
    data["to"] = "HomeScreenState";
    recorder->sendEvent("screens.makeTransition.begun", data);
    advance(1.0);
    EXPECT_EQ(home().getMode(), 1);
    EXPECT_EQ(view().getNicknameLabel()->getString(), "Cleo");
    EXPECT_EQ(feed()->itemIndexByType(zv::FeedType::EmailVerification), 1);
    EXPECT_EQ(feed()->itemIndexByType(zv::FeedType::NoGames), 2);
}

}  // namespace
