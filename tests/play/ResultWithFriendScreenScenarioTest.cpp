// The one-round friend result filled by its scenario: both players when the
// screen comes, the results once it is there, then "Play Again", which asks
// for a rematch.
#include "play/ResultWithFriendScreenScenario.h"

#include "game/models/ModelsCtrl.h"
#include "core/events/EventBus.h"
#include "quizscreens/QSResultWithFriendScreenOneRoundCtrl.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "core/flow/ZVScreens.h"
#include "support/EngineFixture.h"
#include "app/root/AppScreenViewCtrls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Takes the place of the running screens so that a test can choose the current state by setting a
// string. It starts on the friend result screen.
class StandInScreens : public zv::ZVScreens {
public:
    std::string getCurrentScreenStateName() override { return current; }
    std::string current = "QSResultWithFriendScreenState";
};

class ResultWithFriendScreenScenarioTest : public testing_support::EngineFixture {
protected:
    // The shared bus and screen controller are reset first, so nothing from an earlier test is
    // left in them. The scenario is made last, when the screens, models and bus are in place.
    ResultWithFriendScreenScenarioTest() {
        zv::EventBus::resetForTesting();
        zv::AppScreenCtrl::resetForTesting();
        root = zv::AppScreenCtrl::getInstance()->get();
        zv::ZVScreens::setInstance(&screens);
        zv::ModelsCtrl::install(&models);
        rematchId = zv::EventBus::instance()->subscribe("play.with.friend.again", [this](const zv::Event&) { ++rematches; });
        scenario = std::make_unique<zv::ResultWithFriendScreenScenario>();
    }
    // Undoes the setup with the scenario first, while everything it was built on is still there.
    // The screens and models are members of this fixture, so their global pointers are cleared
    // before the members are destroyed.
    ~ResultWithFriendScreenScenarioTest() override {
        scenario.reset();
        zv::EventBus::instance()->unsubscribe(rematchId, "play.with.friend.again");
        zv::ModelsCtrl::install(nullptr);
        zv::ZVScreens::setInstance(nullptr);
        zv::AppScreenCtrl::resetForTesting();
        zv::EventBus::resetForTesting();
    }
    // Publishes one phase of a screen change, "begun" or "ended", as the topic
    // screens.makeTransition.begun or screens.makeTransition.ended with both state names.
    static void transition(const char* phase, const std::string& from, const std::string& to) {
        zv::ApiObject data;
        data["from"] = from;
        data["to"] = to;
        zv::EventBus::instance()->publish(std::string("screens.makeTransition.") + phase, data);
    }
    zv::QSResultWithFriendScreenOneRoundCtrl& screen() { return root->getCtrls().qsResultWithFriendScreenOneRoundCtrl; }

    StandInScreens screens;
    zv::AppScreen* root = nullptr;
    zv::ModelsCtrl models;
    std::unique_ptr<zv::ResultWithFriendScreenScenario> scenario;
    int64_t rematchId = 0;
    // Counts the rematch requests heard on the bus, whoever publishes them.
    int rematches = 0;
};

// The press reaches the bus only through the scenario. Once that is destroyed the same press adds
// nothing, so the count stays at 1.
TEST_F(ResultWithFriendScreenScenarioTest, PlayAgainAsksForARematch) {
    screen().onPlayAgain();
    EXPECT_EQ(rematches, 1);
    scenario.reset();
    screen().onPlayAgain();
    EXPECT_EQ(rematches, 1);
}

// A game without results still reaches its end: the scenario's `done`
// shows "Play Again" (logged without widgets here) whichever screen of the
// two is current.
TEST_F(ResultWithFriendScreenScenarioTest, TheResultsAreShownOnceTheScreenIsThere) {
    // The last case has the same transition but another current screen. The players are still
    // filled in when it begins, while the results at its end are held back.
    const struct {
        const char* current;
        bool shown;
    } cases[] = {{"QSResultWithFriendScreenState", true}, {"QSWinLoseScreenState", true}, {"HomeScreenState", false}};
    for (const auto& c : cases) {
        screens.current = c.current;
        // A new capture for each case, so lines logged for the case before cannot satisfy these
        // checks.
        testing_support::LogCapture log;
        transition("begun", "QSWinLoseScreenState", "QSResultWithFriendScreenState");
        EXPECT_TRUE(log.contains("setLeftPlayer")) << c.current;
        transition("ended", "QSWinLoseScreenState", "QSResultWithFriendScreenState");
        EXPECT_EQ(log.contains("QSResultWithFriendScreenOneRoundCtrl::showResults callback"), c.shown) << c.current;
        EXPECT_EQ(log.contains("showPlayAgain"), c.shown) << c.current;
    }
}

}  // namespace

namespace {

// The rematch: the setup first, then a new game with the friend of the game
// just shown, twice in a row as often as asked.
TEST_F(ResultWithFriendScreenScenarioTest, ARematchStartsANewGameWithTheSameFriend) {
    // The friend comes from this stored record. The rematch events below carry empty data, so the
    // id and name heard can have no other source.
    zv::ApiObject record;
    record.parseJSON(R"({"id":"g1","stage":"results","friend":{"id":"f1","userName":"Kim","image":"k.png","level":4}})");
    models.friendGame.setGameData(record);
    std::vector<std::string> heard;
    std::vector<std::string> friends;
    zv::EventBus* bus = zv::EventBus::instance();
    // Both listeners write to local vectors through references, so they are unsubscribed before
    // the test returns.
    const int64_t setup = bus->subscribe("game.with.friend.setup", [&](const zv::Event&) { heard.push_back("setup"); });
    const int64_t startnew = bus->subscribe("game.with.friend.startnew", [&](const zv::Event& e) {
        heard.push_back("startnew");
        // The friend's fields lie at the top level of the event's data, not under a "friend" key
        // as in the game record.
        friends.push_back(e.getData()["id"].getString() + "/" + e.getData()["userName"].getString());
    });
    bus->publish("play.with.friend.again", zv::ApiObject());
    bus->publish("play.with.friend.again", zv::ApiObject());
    bus->unsubscribe(setup, "game.with.friend.setup");
    bus->unsubscribe(startnew, "game.with.friend.startnew");
    // The setup must come before each new game, and the second request must give the same pair
    // again. The whole order is compared, so an extra or swapped event fails.
    EXPECT_EQ(heard, (std::vector<std::string>{"setup", "startnew", "setup", "startnew"}));
    EXPECT_EQ(friends, (std::vector<std::string>{"f1/Kim", "f1/Kim"}));
}

}  // namespace
