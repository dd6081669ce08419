/*
 * Drives screen transitions on the fixture's root screen, both through requests sent by way of
 * zv::Scenario or the event bus and through direct calls on the ZVScreens facade. A request takes
 * the lock at once and does its work on a later step(), while a facade call has finished by the
 * time it returns. The fixture records bus events as text and counts cache purges, so the tests
 * can compare order as well as number. Screens start in EmptyState, and tests that have to leave
 * it first register transitions with addHomeTransitions().
 */
#include "core/flow/ZVScreens.h"

#include "screens/RootScreenFixture.h"
#include "core/events/EventBus.h"
#include "core/flow/Scenario.h"
#include "screens/states/ScreenStateMain.h"
#include "screens/commands/ScreenStateSetCommand.h"
#include "screens/root/ScreensScenario.h"
#include "screens/transitions/Transition.h"

#include "engine/app/Director.h"
#include "app/root/AppScreenView.h"
#include "app/root/AppScreenViewCtrls.h"
#include "app/root/AppScreenStates.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using screens_testing::RootScreenFixture;
using zv::ZVScreens;

// The root screen with its screens scenario, the bus events of every
// request, and the engine's cache purges.
class ZVScreensTest : public RootScreenFixture {
protected:
    ZVScreensTest() {
        // The recorder subscribes before the scenario below is created, so nothing the scenario
        // causes can slip past it.
        for (const char* name : {"screens.makeTransition.before", "screens.makeTransition.begun",
                                 "screens.makeTransition.ended"}) {
            subscriptions.emplace_back(name, zv::EventBus::instance()->subscribe(name, [this](const zv::Event& event) {
                // Each event becomes one line such as "screens.makeTransition.before
                // EmptyState>HomeScreenState", which lets a test check name, source, target and
                // order with one vector comparison.
                events.push_back(event.getName() + " " + event.getData()["from"].getString() + ">" +
                                 event.getData()["to"].getString());
            }));
        }
        purgeHook = director().addPurgeCachedDataHook([this] { ++purges; });
        screens = std::make_unique<zv::ScreensScenario>();
    }
    ~ZVScreensTest() override {
        // The scenario goes first, while the subscriptions and the purge hook that capture this
        // are still in place. Both are then removed, because the bus and the director would
        // otherwise keep lambdas pointing at a destroyed fixture.
        screens.reset();
        for (auto& [name, id] : subscriptions) zv::EventBus::instance()->unsubscribe(id, name);
        director().removePurgeCachedDataHook(purgeHook);
        // The facade is a shared instance that outlives the test, and listeners set by a test
        // capture its local variables by reference. Clearing them keeps a later test from calling
        // into a dead stack frame.
        ZVScreens* facade = ZVScreens::getInstance();
        facade->setTransitionBeginListener(nullptr);
        facade->setTransitionEndListener(nullptr);
    }

    // A transition from the empty state to the home screen and back.
    void addHomeTransitions() {
        zv::AppScreenView& views = root->getViews();
        home = std::make_unique<zv::ScreenStateMain>(&views.homeScreenView, &root->getCtrls().homeScreenCtrl);
        // A second state object for the same view and controller: home is the target of toHome,
        // while homeFrom is the state given to the command of back.
        homeFrom = std::make_unique<zv::ScreenStateMain>(&views.homeScreenView, &root->getCtrls().homeScreenCtrl);
        toHome = std::make_unique<zv::Transition>();
        toHome->set(root, home.get());
        // The command is given the state being left, and the transition itself is given the state
        // to reach. The way back below mirrors this with homeFrom and the empty state.
        toHomeCommand = std::make_unique<zv::ScreenStateSetCommand>(root, &root->getPossibleStates().emptyState);
        toHome->addCommand(toHomeCommand.get());
        back = std::make_unique<zv::Transition>();
        back->set(root, &root->getPossibleStates().emptyState);
        backCommand = std::make_unique<zv::ScreenStateSetCommand>(root, homeFrom.get());
        back->addCommand(backCommand.get());
        root->getTransitionCtrl().addTransition(*toHome);
        root->getTransitionCtrl().addTransition(*back);
    }
    std::vector<std::pair<std::string, int64_t>> subscriptions;
    std::vector<std::string> events;
    int purgeHook = 0;
    int purges = 0;
    std::unique_ptr<zv::ScreensScenario> screens;
    std::unique_ptr<zv::ScreenStateMain> home;
    std::unique_ptr<zv::ScreenStateMain> homeFrom;
    // Plain transitions own nothing; the commands leave their states alone.
    std::unique_ptr<zv::ScreenStateSetCommand> toHomeCommand;
    // Members are destroyed in reverse order of declaration, so both transitions go before the
    // commands they point to, and the commands before the states. Keep that order when adding
    // members.
    std::unique_ptr<zv::ScreenStateSetCommand> backCommand;
    std::unique_ptr<zv::Transition> toHome;
    std::unique_ptr<zv::Transition> back;
};

TEST_F(ZVScreensTest, ARequestLocksAtOnceRunsAtTheNextTickAndPurgesAfter) {
    addHomeTransitions();
    zv::Scenario flow;
    // The call only queues the work: the lock is already held when it returns, yet no event has
    // been published.
    flow.makeTransition("HomeScreenState");
    EXPECT_TRUE(lock().isLocked());
    EXPECT_TRUE(events.empty()) << "the transition waits for the main thread";

    step();
    // The end event comes before the begun event here, as the whole transition runs within a
    // single step(). Code that listens to both must not expect begun first.
    EXPECT_EQ(events, (std::vector<std::string>{"screens.makeTransition.before EmptyState>HomeScreenState",
                                                "screens.makeTransition.ended EmptyState>HomeScreenState",
                                                "screens.makeTransition.begun EmptyState>HomeScreenState"}));
    EXPECT_FALSE(lock().isLocked());
    EXPECT_EQ(root->getCurrentState()->getId(), "HomeScreenState");
    EXPECT_EQ(ZVScreens::getInstance()->getCurrentScreenStateName(), "HomeScreenState");
    // The purge is put off to the tick after the transition, so the first step leaves the count at
    // 0 and the second raises it to 1.
    EXPECT_EQ(purges, 0);
    step();
    EXPECT_EQ(purges, 1);
}

TEST_F(ZVScreensTest, ARequestForTheShownStateEndsAndPurges) {
    zv::Scenario flow;
    flow.makeTransition("EmptyState");
    EXPECT_TRUE(lock().isLocked());
    // The first frame handles the request and the second leaves room for the delayed purge. No
    // begun event appears because source and target are the same state, but the request still
    // unlocks the screen and purges.
    frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"screens.makeTransition.before EmptyState>EmptyState",
                                                "screens.makeTransition.ended EmptyState>EmptyState"}));
    EXPECT_FALSE(lock().isLocked());
    EXPECT_EQ(purges, 1);
}

TEST_F(ZVScreensTest, ARequestWithoutATransitionLeavesTheScreenUnlockedAndUnchanged) {
    zv::Scenario flow;
    flow.makeTransition("CategoryScreenState");
    frames(2);
    // With no transition registered to the target, the request stops after its before event: no
    // end event, no purge, and the lock is released so that the screen stays usable.
    EXPECT_EQ(events, std::vector<std::string>{"screens.makeTransition.before EmptyState>CategoryScreenState"});
    EXPECT_FALSE(lock().isLocked());
    EXPECT_EQ(root->getCurrentState()->getId(), "EmptyState");
    EXPECT_EQ(purges, 0);
}

TEST_F(ZVScreensTest, ARequestFromAnotherThreadLocksThereAndRunsOnTheMainThread) {
    std::thread worker([] {
        zv::ApiObject data;
        data["to"] = "EmptyState";
        zv::EventBus::instance()->publish("screens.makeTransition", data);
    });
    // Joining first means that the lock seen below was taken during publish() on the worker, since
    // the main thread has not stepped yet.
    worker.join();
    EXPECT_TRUE(lock().isLocked());
    step();
    EXPECT_FALSE(lock().isLocked());
    // The target is the state already shown, so the two events are before and ended, with no
    // begun.
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(ZVScreensTest, ARequestWithoutATargetIsIgnored) {
    // An empty object has no "to" entry. The request is dropped with a log message before it can
    // lock the screen or publish anything.
    zv::EventBus::instance()->publish("screens.makeTransition", zv::ApiObject());
    frames(2);
    EXPECT_FALSE(lock().isLocked());
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(log().contains("screens.makeTransition without a target"));
}

TEST_F(ZVScreensTest, ListenersSurroundARequestAndTheBeginListenerAlsoADroppedOne) {
    addHomeTransitions();
    std::vector<std::string> calls;
    ZVScreens* facade = ZVScreens::getInstance();
    facade->setTransitionBeginListener([&](void*) { calls.push_back("begin"); });
    facade->setTransitionEndListener([&](void*) { calls.push_back("end"); });

    // No transition leads to this state, so the call returns false. The begin listener has already
    // run by then, but neither the end listener nor the caller's own callback follows, so begin
    // and end calls need not come in pairs.
    EXPECT_FALSE(facade->makeTransitionWithListener("StatScreenState", [&](void*) { calls.push_back("mine"); }));
    EXPECT_EQ(calls, std::vector<std::string>{"begin"});

    calls.clear();
    EXPECT_TRUE(facade->makeTransitionWithListener("HomeScreenState", [&](void*) { calls.push_back("mine"); }));
    // The shared end listener runs before the callback passed with the call, and all three have
    // run by the time the call returns, without any step().
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "end", "mine"}));
    EXPECT_FALSE(lock().isLocked());
    EXPECT_FALSE(facade->isTransitionPerforming());
    // The source and target names stay readable after the transition is over, so only
    // isTransitionPerforming() tells whether one is running.
    EXPECT_EQ(facade->getPerformingTransitionSrcState(), "EmptyState");
    EXPECT_EQ(facade->getPerformingTransitionDstState(), "HomeScreenState");
}

TEST_F(ZVScreensTest, BackReturnsToThePreviousScreenAndCallsBack) {
    addHomeTransitions();
    ZVScreens* facade = ZVScreens::getInstance();
    // Going back needs a previous screen, so the test moves to the home screen first and stops
    // here if that fails. The return trip uses the back transition registered above.
    ASSERT_TRUE(facade->makeTransition("HomeScreenState"));
    int ended = 0;
    EXPECT_TRUE(facade->makeTransitionBack([&](void*) { ++ended; }));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(facade->getCurrentScreenStateName(), "EmptyState");
}

TEST_F(ZVScreensTest, ClearAndTheBackgroundGoToTheRootScreen) {
    ZVScreens* facade = ZVScreens::getInstance();
    // The header is created first, so that finding it not inited after clear() shows the effect of
    // that call.
    root->getCtrls().headerCtrl.create();
    facade->clear();
    EXPECT_FALSE(root->getViews().headerView.isInited());
    facade->fadeDarkBackground();
    EXPECT_EQ(root->getBackgroundMode(), zv::AppScreen::DarkBackground);
    facade->fadeNormalBackground();
    EXPECT_EQ(root->getBackgroundMode(), zv::AppScreen::NormalBackground);
}

}  // namespace
