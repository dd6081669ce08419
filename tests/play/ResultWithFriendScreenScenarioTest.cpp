// The one-round friend result filled by its scenario: both players when the
// screen comes, the results once it is there, then "Play Again", which asks
// for a rematch.
#include "play/ResultWithFriendScreenScenario.h"

#include "core/app/ModelsCtrl.h"
#include "core/events/EventBus.h"
#include "quizscreens/QSResultWithFriendScreenOneRoundCtrl.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "screens/root/ZVScreens.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class StandInScreens : public zv::ZVScreens {
public:
    std::string getCurrentScreenStateName() override { return current; }
    std::string current = "QSResultWithFriendScreenState";
};

class ResultWithFriendScreenScenarioTest : public testing_support::EngineFixture {
protected:
    ResultWithFriendScreenScenarioTest() {
        zv::EventBus::resetForTesting();
        zv::AppScreenCtrl::resetForTesting();
        root = zv::AppScreenCtrl::getInstance()->get();
        zv::ZVScreens::setInstance(&screens);
        zv::ModelsCtrl::install(&models);
        rematchId = zv::EventBus::instance()->subscribe("play.with.friend.again", [this](const zv::Event&) { ++rematches; });
        scenario = std::make_unique<zv::ResultWithFriendScreenScenario>();
    }
    ~ResultWithFriendScreenScenarioTest() override {
        scenario.reset();
        zv::EventBus::instance()->unsubscribe(rematchId, "play.with.friend.again");
        zv::ModelsCtrl::install(nullptr);
        zv::ZVScreens::setInstance(nullptr);
        zv::AppScreenCtrl::resetForTesting();
        zv::EventBus::resetForTesting();
    }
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
    int rematches = 0;
};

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
    const struct {
        const char* current;
        bool shown;
    } cases[] = {{"QSResultWithFriendScreenState", true}, {"QSWinLoseScreenState", true}, {"HomeScreenState", false}};
    for (const auto& c : cases) {
        screens.current = c.current;
        testing_support::LogCapture log;
        transition("begun", "QSWinLoseScreenState", "QSResultWithFriendScreenState");
        EXPECT_TRUE(log.contains("setLeftPlayer")) << c.current;
        transition("ended", "QSWinLoseScreenState", "QSResultWithFriendScreenState");
        EXPECT_EQ(log.contains("QSResultWithFriendScreenOneRoundCtrl::showResults callback"), c.shown) << c.current;
        EXPECT_EQ(log.contains("showPlayAgain"), c.shown) << c.current;
    }
}

}  // namespace
