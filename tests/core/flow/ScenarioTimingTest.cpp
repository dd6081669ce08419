/*
 * Checks when Scenario timers and main-thread work run, frame by frame, on the fixture's virtual
 * clock. Starting or stopping a timer is itself queued as main-thread work: it is applied in the
 * next frame, and the timer counts from there. Queued scenario work shares one ordered queue with
 * the engine's own work, but can be dropped separately from it. Each test has two scenarios, a and
 * b, so that it can destroy one and see what happens to the other's work.
 */
#include "core/flow/Scenario.h"

#include "core/events/EventBus.h"
#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using zv::EventBus;
using zv::Scenario;

// Scenario timers and main-thread work on the virtual clock, one frame at a
// time. Entries of the log are "what@frame".
class ScenarioTimingTest : public testing_support::EngineFixture {
public:
    // The timer table's functions are not members of the fixture, so they need this public way to
    // the protected timer().
    void startTimerOn(std::unique_ptr<Scenario>& scenario, const std::string& what, float seconds,
                      const std::string& key) {
        scenario->startTimer(timer(what), seconds, key);
    }

protected:
    void SetUp() override {
        EventBus::resetForTesting();
        Scenario::removeAllRunOnMainThread();
        a = std::make_unique<Scenario>();
        b = std::make_unique<Scenario>();
    }
    // The scenarios are destroyed first, then what they left in the queue is dropped, and the bus
    // is reset last.
    void TearDown() override {
        a.reset();
        b.reset();
        Scenario::removeAllRunOnMainThread();
        EventBus::resetForTesting();
    }

    uint64_t frame() const { return director().getTotalFrames(); }

    // The frame number is read when the timer fires, not when it is started, so the entry shows
    // the actual moment.
    std::function<void(float)> timer(const std::string& what) {
        return [this, what](float) { fired.push_back(what + "@" + std::to_string(frame())); };
    }
    std::function<void()> work(const std::string& what) {
        return [this, what] { fired.push_back(what + "@" + std::to_string(frame())); };
    }

public:
    std::unique_ptr<Scenario> a;
    std::unique_ptr<Scenario> b;
    std::vector<std::string> fired;
};

struct TimerCase {
    const char* id;
    // Runs before the first frame.
    std::function<void(ScenarioTimingTest&)> setup;
    std::vector<std::string> expected;
};

void PrintTo(const TimerCase& c, std::ostream* out) { *out << c.id; }

class ScenarioTimers : public ScenarioTimingTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(ScenarioTimers, FollowTheirKeys) {
    GetParam().setup(*this);
    // Three seconds are 180 frames, enough for the latest timer in the table, which fires in frame
    // 121, and for a replaced or stopped one to show itself if it still ran.
    advance(3.0);
    EXPECT_EQ(GetParam().expected, fired);
}

// The start is applied at frame 1, so a timer of one second fires in frame 61.
const TimerCase kTimerCases[] = {
    {"OneShot", [](ScenarioTimingTest& t) { t.startTimerOn(t.a, "first", 1.0f, "k"); }, {"first@61"}},
    {"ZeroSecondsNextFrame", [](ScenarioTimingTest& t) { t.startTimerOn(t.a, "now", 0.0f, "k"); }, {"now@2"}},
    {"StartedTwiceOnlyTheSecondRuns",
     [](ScenarioTimingTest& t) {
         // Starting a key again replaces its timer. The first would have fired in frame 61; the
         // second counts two seconds from frame 1 and fires in frame 121.
         t.startTimerOn(t.a, "first", 1.0f, "k");
         t.startTimerOn(t.a, "second", 2.0f, "k");
     },
     {"second@121"}},
    {"StartThenStopInOneFrame",
     [](ScenarioTimingTest& t) {
         // Both requests are applied in frame 1 in the order made, so the stop finds the timer
         // that was just started.
         t.startTimerOn(t.a, "first", 1.0f, "k");
         t.a->stopTimer("k");
     },
     {}},
    {"StopWithoutTimer", [](ScenarioTimingTest& t) { t.a->stopTimer("nothing"); }, {}},
    {"TwoScenariosShareAKey",
     [](ScenarioTimingTest& t) {
         // Keys are not separate for each scenario: b's start replaces a's timer, and only b
         // fires, 30 frames after frame 1.
         t.startTimerOn(t.a, "a", 1.0f, "shared");
         t.startTimerOn(t.b, "b", 0.5f, "shared");
     },
     {"b@31"}},
    {"DifferentKeysBothRun",
     [](ScenarioTimingTest& t) {
         t.startTimerOn(t.a, "a", 1.0f, "one");
         t.startTimerOn(t.b, "b", 0.5f, "two");
     },
     {"b@31", "a@61"}},
    {"ScenarioDestroyedBeforeTheStartApplies",
     [](ScenarioTimingTest& t) {
         // The start is still waiting in the queue when its scenario goes, and it is dropped along
         // with it.
         t.startTimerOn(t.a, "a", 1.0f, "k");
         t.a.reset();
     },
     {}},
    {"StopOfADestroyedScenarioStillApplies",
     [](ScenarioTimingTest& t) {
         // Unlike a start, a stop outlives the scenario that asked for it. It also reaches a timer
         // that another scenario started under the same key.
         t.startTimerOn(t.b, "b", 1.0f, "k");
         t.a->stopTimer("k");
         t.a.reset();
     },
     {}},
};

INSTANTIATE_TEST_SUITE_P(Scenario, ScenarioTimers, ::testing::ValuesIn(kTimerCases),
                         [](const ::testing::TestParamInfo<TimerCase>& info) { return info.param.id; });

// The timer sits on the running scene, not in the scenario, so destroying the owner doesn't
// unschedule it. When it comes due it skips the function and, being a one-shot, leaves the scene.
TEST_F(ScenarioTimingTest, TimerOfADestroyedScenarioStaysScheduledAndDoesNothing) {
    a->startTimer(timer("a"), 1.0f, "k");
    // Applies the queued start; before this frame the scene doesn't know the key.
    step();
    engine::Scene* root = director().getRunningScene();
    ASSERT_TRUE(root->isScheduled("k"));
    EXPECT_TRUE(log().contains("--- endTimer: k"));
    a.reset();
    EXPECT_TRUE(root->isScheduled("k"));
    advance(2.0);
    EXPECT_TRUE(fired.empty());
    EXPECT_FALSE(root->isScheduled("k"));
}

// The argument is the length of the frame in which the timer fires, not the half second it waited.
TEST_F(ScenarioTimingTest, TimerFunctionGetsTheFrameTime) {
    float seen = -1;
    a->startTimer([&](float dt) { seen = dt; }, 0.5f, "k");
    advance(1.0);
    EXPECT_FLOAT_EQ(static_cast<float>(kFrame), seen);
}

TEST_F(ScenarioTimingTest, MainThreadWorkRunsAtTheNextFrameInOrder) {
    a->runOnMainThread(work("first"));
    Scenario::runOnMainThreadUnowned(work("second"));
    b->runOnMainThread([this] {
        fired.push_back("third@" + std::to_string(frame()));
        // Queued while the queue runs: waits for the next frame.
        a->runOnMainThread(work("nested"));
    });
    EXPECT_TRUE(fired.empty());
    step();
    EXPECT_EQ((std::vector<std::string>{"first@1", "second@1", "third@1"}), fired);
    step();
    EXPECT_EQ((std::vector<std::string>{"first@1", "second@1", "third@1", "nested@2"}), fired);
}

// Pumping runs the queue without advancing a frame, hence frame 0.
TEST_F(ScenarioTimingTest, PumpingTheEngineQueueRunsScenarioWork) {
    a->runOnMainThread(work("pumped"));
    pump();
    EXPECT_EQ(std::vector<std::string>{"pumped@0"}, fired);
}

TEST_F(ScenarioTimingTest, WorkQueuedFromAnotherThreadRunsOnTheMainThread) {
    std::thread::id ranOn;
    std::thread other([&] { a->runOnMainThread([&] { ranOn = std::this_thread::get_id(); }); });
    // Joining before the step makes sure the work is queued by the time the frame runs.
    other.join();
    step();
    EXPECT_EQ(std::this_thread::get_id(), ranOn);
}

TEST_F(ScenarioTimingTest, WorkOfADestroyedScenarioNeverRuns) {
    a->runOnMainThread(work("a"));
    b->runOnMainThread(work("b"));
    a.reset();
    step();
    EXPECT_EQ(std::vector<std::string>{"b@1"}, fired);
}

// Both pieces belong to the same batch, so the owner has to be checked just before each piece
// runs, not once when the batch is taken.
TEST_F(ScenarioTimingTest, ScenarioDestroyedByEarlierWorkOfTheSameFrame) {
    b->runOnMainThread([this] { a.reset(); });
    a->runOnMainThread(work("a"));
    step();
    EXPECT_TRUE(fired.empty());
}

TEST_F(ScenarioTimingTest, RemoveAllDropsOnlyScenarioWork) {
    a->runOnMainThread(work("scenario"));
    // The timer goes too because its start is still queued. Otherwise it would fire about six
    // frames after frame 1, well within the second that follows.
    a->startTimer(timer("timer"), 0.1f, "k");
    director().runOnMainThread(work("engine"));  // an HTTP reply, say
    Scenario::removeAllRunOnMainThread();
    advance(1.0);
    EXPECT_EQ(std::vector<std::string>{"engine@1"}, fired);
}

TEST_F(ScenarioTimingTest, RemoveAllFromInsideQueuedWorkDropsTheRestOfTheBatch) {
    a->runOnMainThread(work("before"));
    a->runOnMainThread([] { Scenario::removeAllRunOnMainThread(); });
    a->runOnMainThread(work("after"));
    // The second frame shows that "after" was dropped and not just put off.
    frames(2);
    EXPECT_EQ(std::vector<std::string>{"before@1"}, fired);
}

TEST_F(ScenarioTimingTest, ScenarioAndEngineWorkRunInTheOrderQueued) {
    a->runOnMainThread(work("A"));
    director().runOnMainThread(work("R"));  // a socket report, say
    Scenario::runOnMainThreadUnowned(work("B"));
    // Even with zero seconds the timer needs two frames: its start takes its place in the queue in
    // frame 1, and it fires in frame 2.
    b->startTimer(timer("timer"), 0, "k");
    director().runOnMainThread(work("S"));
    step();
    EXPECT_EQ((std::vector<std::string>{"A@1", "R@1", "B@1", "S@1"}), fired);
    step();
    EXPECT_EQ((std::vector<std::string>{"A@1", "R@1", "B@1", "S@1", "timer@2"}), fired);
}

// Scenario work is dropped piece by piece even in a batch already being run, so the engine's piece
// in the middle keeps its turn.
TEST_F(ScenarioTimingTest, RemoveAllInsideABatchSparesTheEnginesWorkOfThatBatch) {
    a->runOnMainThread([] { Scenario::removeAllRunOnMainThread(); });
    director().runOnMainThread(work("engine"));
    a->runOnMainThread(work("scenario"));
    frames(2);
    EXPECT_EQ(std::vector<std::string>{"engine@1"}, fired);
}

TEST_F(ScenarioTimingTest, TheEnginesFullClearDropsScenarioWorkToo) {
    a->runOnMainThread(work("scenario"));
    director().runOnMainThread(work("engine"));
    director().removeAllRunOnMainThread();
    frames(2);
    EXPECT_TRUE(fired.empty());
}

// Neither stepping nor pumping runs the queue while the loop is stopped, but the work is kept and
// runs once after the restart.
TEST_F(ScenarioTimingTest, NothingRunsWhileTheFrameLoopIsStopped) {
    a->runOnMainThread(work("later"));
    director().stopAnimation();
    frames(3);
    pump();
    EXPECT_TRUE(fired.empty());
    director().startAnimation();
    step();
    EXPECT_EQ(1u, fired.size());
}

// Queued work must not depend on a scheduler entry that this call removes, or nothing queued after
// a game reset would ever run.
TEST_F(ScenarioTimingTest, UnscheduleAllSparesTheQueue) {
    // The game's reset unschedules every non-system timer and update.
    director().getScheduler()->unscheduleAll();
    a->runOnMainThread(work("after reset"));
    frames(3);
    EXPECT_EQ(std::vector<std::string>{"after reset@1"}, fired);
}

TEST_F(ScenarioTimingTest, EngineResetEmptiesTheQueue) {
    bool ran = false;
    Scenario::runOnMainThreadUnowned([&] { ran = true; });
    director().reset();
    director().runWithScene(scene());
    frames(3);
    EXPECT_FALSE(ran);
    // Shows that the function was discarded and is not still waiting for a later frame.
    EXPECT_EQ(0u, director().waitingMainThreadFunctions());
    // And works again afterwards.
    Scenario::runOnMainThreadUnowned([&] { ran = true; });
    step();
    EXPECT_TRUE(ran);
}

}  // namespace
