/*
 * Checks that a transition ending in HomeScreenState cancels timers started by another scenario
 * and releases the home screen's lock. No screen is built: the test publishes the transition event
 * itself, and the scenario reacts to it over the shared bus.
 */
#include "menus/HomeScreenScenario.h"

#include "core/events/EventBus.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class HomeScreenScenarioTest : public testing_support::EngineFixture {
protected:
    // The bus is one shared instance, so it is reset before and after each test to keep
    // subscriptions from leaking between tests.
    HomeScreenScenarioTest() { zv::EventBus::resetForTesting(); }
    ~HomeScreenScenarioTest() override { zv::EventBus::resetForTesting(); }

    static void transitionEnded(const std::string& from, const std::string& to) {
        zv::ApiObject data;
        data["from"] = from;
        data["to"] = to;
        zv::EventBus::instance()->publish("screens.makeTransition.ended", data);
    }
};

TEST_F(HomeScreenScenarioTest, ArrivingHomeDropsEveryScenarioTimerAndTheLock) {
    zv::HomeScreenScenario home;
    zv::Scenario game;
    std::vector<std::string> fired;
    for (const char* key : {"Timeout", "answerTimer", "OpponentInputFromAnswersDataScenario::answerTimer"})
        game.startTimer([&fired, key](float) { fired.push_back(key); }, 1.0f, key);
    step();
    home.setHomeScreenTransitionLocked(true);

    // Another screen's arrival changes nothing.
    transitionEnded("HomeScreenState", "QSQuestionScreenState");
    EXPECT_TRUE(home.isHomeScreenTransitionLocked());
    transitionEnded("QSQuestionScreenState", "HomeScreenState");
    EXPECT_FALSE(home.isHomeScreenTransitionLocked());
    // Two seconds outlast the one-second timers, so an empty list means they were removed, not
    // still waiting.
    advance(2.0);
    EXPECT_TRUE(fired.empty());

    // Timers started afterwards run as usual.
    game.startTimer([&fired](float) { fired.push_back("later"); }, 0.5f, "answerTimer");
    advance(1.0);
    EXPECT_EQ(fired, std::vector<std::string>{"later"});
}

}  // namespace
