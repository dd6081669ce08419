/*
 * Checks when and in what order the scheduler runs timers and per-frame updates. The tests
 * schedule callbacks on nodes or on plain addresses, move time forward in frames of 1/60 s through
 * the fixture, and compare the recorded frame numbers, counts or labels. Within a frame, updates
 * run first, by priority, and then the timers that are due, by due time; ties go to whichever was
 * scheduled first. Pausing, unscheduling and rescheduling are tried both between frames and from
 * inside running callbacks.
 */
#include "support/EngineFixture.h"

#include "engine/actions/ActionManager.h"
#include "engine/app/Director.h"
#include "engine/actions/interval/MoveBy.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/app/Scheduler.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::Director;
using engine::Node;
using engine::Scheduler;
using testing_support::EngineFixture;

class SchedulerTest : public EngineFixture {
protected:
    Scheduler* scheduler() { return director().getScheduler(); }
    // Serves as the clock of these tests. Several compare it with absolute numbers, which works
    // only if the total is 0 when the test begins.
    uint64_t frame() { return director().getTotalFrames(); }

    Node* addNode() {
        Node* node = Node::create();
        scene()->addChild(node);
        return node;
    }
};

struct TimerCase {
    const char* name;
    // Zero means a firing on each frame.
    float interval;
    // Counts the firings after the first, so 2 gives three firings in all.
    unsigned repeat;
    // A delay above zero replaces the first interval instead of adding to it: delay 0.5 and
    // interval 0.1 fire on frames 30 and 36.
    float delay;
    double runFor;
    std::vector<uint64_t> firingFrames;  // frames of 1/60 s
};

// GoogleTest finds this by argument type and prints a failing parameter by its name instead of as
// raw bytes.
void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.name; }

class TimerSemantics : public SchedulerTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerSemantics, FiresOnTheFramesItsParametersName) {
    const TimerCase& c = GetParam();
    for (bool onNode : {true, false}) {
        SCOPED_TRACE(onNode ? "node target" : "plain target");
        int plainTarget = 0;
        std::vector<uint64_t> fired;
        auto record = [&](float) { fired.push_back(frame()); };
        const uint64_t start = frame();
        if (onNode) {
            addNode()->schedule(record, c.interval, c.repeat, c.delay, "timer");
        } else {
            scheduler()->schedule(record, &plainTarget, c.interval, c.repeat, c.delay, false, "timer");
        }
        advance(c.runFor);
        // The second pass starts at a later frame count than the first, so the numbers are made
        // relative to the start of their pass.
        for (auto& f : fired) f -= start;
        EXPECT_EQ(fired, c.firingFrames);
        EXPECT_FALSE(scheduler()->isScheduled("timer", &plainTarget));
        // The callback refers to fired, which ends with this pass; a timer left over would write
        // to a dead vector during the next one.
        scheduler()->unscheduleAll();
    }
}

// A frame can appear twice. With interval 0.01 and repeat 4 the due times are .01 to .05 and the
// frames end at .0167, .0333 and .05, so the firings per frame are one, two and two: {1, 2, 2, 3,
// 3}. The closing lambda makes the row name part of the test name, so names must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, TimerSemantics,
    ::testing::Values(
        TimerCase{"one_shot_after_interval", 0.1f, 0, 0, 1.0, {6}},
        TimerCase{"repeat_two_fires_three_times", 0.1f, 2, 0, 1.0, {6, 12, 18}},
        TimerCase{"delay_then_interval", 0.1f, 1, 0.5f, 1.0, {30, 36}},
        TimerCase{"interval_after_delay", 0.2f, 2, 0.1f, 1.0, {6, 18, 30}},
        TimerCase{"every_frame_three_times", 0, 2, 0, 1.0, {1, 2, 3}},
        TimerCase{"once_after_delay", 0, 0, 0.25f, 1.0, {15}},
        TimerCase{"catch_up_within_frames", 0.01f, 4, 0, 0.2, {1, 2, 2, 3, 3}},
        TimerCase{"retry_every_five_seconds_repeat_one", 5.0f, 1, 0, 20.0, {300, 600}},
        TimerCase{"question_timer_nineteen_seconds", 0, 0, 19.0f, 25.0, {1140}}),
    [](const ::testing::TestParamInfo<TimerCase>& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, ForeverTimerFiresUntilUnscheduled) {
    Node* node = addNode();
    int count = 0;
    node->schedule([&](float) { ++count; }, 0.5f, "beat");
    advance(2.0);
    // An interval of 0.5 s is 30 frames, so the firings fall on frames 30, 60, 90 and 120.
    EXPECT_EQ(count, 4);
    node->unschedule("beat");
    advance(2.0);
    EXPECT_EQ(count, 4);
    EXPECT_FALSE(node->isScheduled("beat"));
}

TEST_F(SchedulerTest, OneLongFrameFiresOnceForEachInterval) {
    Node* node = addNode();
    std::vector<float> dts;
    node->schedule([&](float dt) { dts.push_back(dt); }, 0.1f, Scheduler::kRepeatForever, 0, "tick");
    // This single frame passes the due times 0.1, 0.2 and 0.3, which gives three firings; 0.4 is
    // still ahead.
    step(0.35);
    ASSERT_EQ(dts.size(), 3u);
    for (float dt : dts) EXPECT_FLOAT_EQ(dt, 0.35f);  // callbacks get the frame's dt
}

TEST_F(SchedulerTest, DueFiringsRunInDueOrderAndEqualDueTimesInSchedulingOrder) {
    struct Case {
        bool slowFirst;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {false, {"fast", "slow", "fast", "fast", "slow"}},
        {true, {"fast", "slow", "fast", "slow", "fast"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slowFirst ? "slow scheduled first" : "fast scheduled first");
        std::vector<std::string> order;
        // Only the addresses matter: they are two distinct targets, so both timers can use the key
        // "t" without one replacing the other.
        int fast = 0, slow = 0;
        auto scheduleFast = [&] {
            scheduler()->schedule([&](float) { order.push_back("fast"); }, &fast, 0.01f, 2, 0, false, "t");
        };
        auto scheduleSlow = [&] {
            scheduler()->schedule([&](float) { order.push_back("slow"); }, &slow, 0.015f, 1, 0, false, "t");
        };
        if (c.slowFirst) {
            scheduleSlow();
            scheduleFast();
        } else {
            scheduleFast();
            scheduleSlow();
        }
        // Both timers are due at .03, and there the one scheduled first wins, which is why only
        // the last two entries differ between the cases. All five firings fit in this step, so no
        // timer is left for the next case.
        step(0.05);  // due: fast .01 .02 .03, slow .015 .03
        EXPECT_EQ(order, c.expected);
    }
}

TEST_F(SchedulerTest, SameDeadlineTimersOfDifferentTargetsFireInSchedulingOrder) {
    std::vector<int> order;
    Node* a = addNode();
    Node* b = addNode();
    Node* c = addNode();
    // Scheduled in the order c, a, b, unlike the order in which the nodes were added, so the
    // result shows which of the two orders counts.
    c->scheduleOnce([&](float) { order.push_back(3); }, 0.5f, "k");
    a->scheduleOnce([&](float) { order.push_back(1); }, 0.5f, "k");
    b->scheduleOnce([&](float) { order.push_back(2); }, 0.5f, "k");
    advance(0.5);
    EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
}

TEST_F(SchedulerTest, UnschedulingInsideCallbacksIsSafe) {
    Node* node = addNode();
    Node* other = addNode();
    int selfCount = 0, otherCount = 0, thirdCount = 0;
    node->schedule(
        [&](float) {
            // The second firing, at 0.2 s, removes the timer that is running, so the count stays
            // at 2 for the rest of the second.
            if (++selfCount == 2) node->unschedule("self");
        },
        0.1f, "self");
    // Due in the same frame as "victim"; scheduled first, so it fires first.
    node->scheduleOnce([&](float) { other->unschedule("victim"); }, 0.3f, "killer");
    other->scheduleOnce([&](float) { ++otherCount; }, 0.3f, "victim");
    other->schedule(
        [&](float) {
            ++thirdCount;
            other->unscheduleAllCallbacks();
        },
        0.05f, "all");
    advance(1.0);
    EXPECT_EQ(selfCount, 2);
    EXPECT_EQ(otherCount, 0);
    EXPECT_EQ(thirdCount, 1);
    EXPECT_FALSE(other->isScheduled("victim"));
}

TEST_F(SchedulerTest, RescheduleReplacesTheTimerAndCountsFromNow) {
    Node* node = addNode();
    std::vector<std::string> fired;
    node->scheduleOnce([&](float) { fired.push_back("first@" + std::to_string(frame())); }, 1.0f, "k");
    advance(0.5);
    // Made at frame 30 under the same key, this drops the timer that was due at frame 60 and
    // counts a full second from now: 30 + 60 = 90.
    node->scheduleOnce([&](float) { fired.push_back("second@" + std::to_string(frame())); }, 1.0f, "k");
    advance(2.0);
    EXPECT_EQ(fired, (std::vector<std::string>{"second@90"}));
}

TEST_F(SchedulerTest, ATimerCanRescheduleItsOwnKeyFromItsCallback) {
    Node* node = addNode();
    std::vector<uint64_t> fired;
    // The function captures itself by reference in order to schedule itself again, so it must
    // outlive the chain. The new timer takes the key of the one still firing, and ending the old
    // one must not remove it.
    std::function<void(float)> again = [&](float) {
        fired.push_back(frame());
        if (fired.size() < 3) node->scheduleOnce(again, 0.1f, "chain");
    };
    node->scheduleOnce(again, 0.1f, "chain");
    advance(1.0);
    EXPECT_EQ(fired, (std::vector<uint64_t>{6, 12, 18}));
}

TEST_F(SchedulerTest, TimersMadeDuringAFrameDoNotCountThatFrame) {
    Node* node = addNode();
    uint64_t queued = 0, fromTimer = 0, fromQueue = 0;
    // The outer timer fires on frame 6 and the inner one needs six further frames, hence 12.
    // Counting frame 6 itself would give 11.
    node->scheduleOnce(
        [&](float) { node->scheduleOnce([&](float) { fromTimer = frame(); }, 0.1f, "inner"); }, 0.1f, "outer");
    advance(0.05);  // 3 frames
    // Queued after frame 3, the function runs in frame 4. Its timer starts counting with frame 5
    // and fires on frame 10.
    director().runOnMainThread([&] {
        queued = frame();
        node->scheduleOnce([&](float) { fromQueue = frame(); }, 0.1f, "queued");
    });
    advance(1.0);
    EXPECT_EQ(fromTimer, 12u);
    EXPECT_EQ(queued, 4u);
    EXPECT_EQ(fromQueue, 10u);
}

TEST_F(SchedulerTest, PausedTargetKeepsItsRemainingTime) {
    int target = 0;
    uint64_t firedAt = 0;
    scheduler()->schedule([&](float) { firedAt = frame(); }, &target, 0, 0, 0.5f, false, "k");
    advance(0.25);
    scheduler()->pauseTarget(&target);
    EXPECT_TRUE(scheduler()->isTargetPaused(&target));
    advance(1.0);
    EXPECT_EQ(firedAt, 0u);
    scheduler()->resumeTarget(&target);
    // 15 frames ran before the pause, 60 passed during it and the remaining 0.25 s takes 15 more:
    // 15 + 60 + 15 = 90.
    advance(0.25);
    EXPECT_EQ(firedAt, 90u);
}

TEST_F(SchedulerTest, ScheduledPausedStartsCountingWhenResumed) {
    int target = 0;
    uint64_t firedAt = 0;
    scheduler()->schedule([&](float) { firedAt = frame(); }, &target, 0, 0, 0.1f, true, "k");
    advance(0.5);
    EXPECT_EQ(firedAt, 0u);
    scheduler()->resumeTarget(&target);
    advance(0.5);
    // The 30 paused frames do not count towards the 0.1 s delay, so the timer fires at 30 + 6 =
    // 36.
    EXPECT_EQ(firedAt, 36u);
}

TEST_F(SchedulerTest, PauseAllTargetsSparesActionsAndResumesThemTargets) {
    Node* node = addNode();
    int plain = 0, fired = 0;
    node->schedule([&](float) { ++fired; }, 0.1f, "n");
    scheduler()->schedule([&](float) { ++fired; }, &plain, 0.1f, false, "p");
    node->runAction(engine::MoveBy::create(1.0f, engine::Vec2(60, 0)));
    // The returned list holds the node and the plain target, and resumeTargets needs it to wake
    // the same two.
    std::vector<void*> paused = scheduler()->pauseAllTargets();
    EXPECT_EQ(paused.size(), 2u);
    advance(0.5);
    EXPECT_EQ(fired, 0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);  // the action manager is a system target
    scheduler()->resumeTargets(paused);
    advance(0.1);
    // Each of the two timers fires once in the 0.1 s after the resume; the 0.5 s pause is not
    // caught up.
    EXPECT_EQ(fired, 2);
}

TEST_F(SchedulerTest, UnscheduleAllSparesTheSystemPriority) {
    Node* node = addNode();
    int fired = 0;
    node->schedule([&](float) { ++fired; }, 0.1f, "n");
    node->scheduleUpdateWithPriority(5);
    node->runAction(engine::MoveBy::create(1.0f, engine::Vec2(60, 0)));
    scheduler()->unscheduleAll();
    EXPECT_FALSE(node->isScheduled("n"));
    EXPECT_FALSE(scheduler()->isUpdateScheduled(node));
    // The move still covers its full 60 units because the action manager's own update survives
    // unscheduleAll.
    advance(1.0);
    EXPECT_EQ(fired, 0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
}

TEST_F(SchedulerTest, UnscheduleWithMinPrioritySparesLowerUpdates) {
    int low = 0, high = 0, timer = 0;
    int lowTarget = 0, highTarget = 0, timerTarget = 0;
    scheduler()->scheduleUpdate([&](float) { ++low; }, &lowTarget, -5, false);
    scheduler()->scheduleUpdate([&](float) { ++high; }, &highTarget, 5, false);
    scheduler()->schedule([&](float) { ++timer; }, &timerTarget, 0, false, "t");
    // With a minimum of 1, the update at priority 5 goes and the one at -5 stays.
    scheduler()->unscheduleAllWithMinPriority(1);  // timers count as priority 0: spared
    frames(2);
    EXPECT_EQ(low, 2);
    EXPECT_EQ(high, 0);
    EXPECT_EQ(timer, 2);
}

// A node that stops its own update and its own member timer after three calls each. The log
// pointer may stay null, in which case update() only counts.
class Ticker : public Node {
public:
    ENGINE_CREATE_FUNC(Ticker)
    std::vector<std::string>* log = nullptr;
    std::string label;
    int ticks = 0;
    int updates = 0;

    void update(float) override {
        if (log) log->push_back(label);
        if (++updates == 3) unscheduleUpdate();
    }
    void tick(float) {
        if (++ticks == 3) unschedule(&Ticker::tick);
    }
};

TEST_F(SchedulerTest, UpdatesRunByPriorityThenSchedulingOrderBeforeTimers) {
    std::vector<std::string> log;
    auto make = [&](const std::string& label, int priority) {
        Ticker* t = Ticker::create();
        t->log = &log;
        t->label = label;
        scene()->addChild(t);
        t->scheduleUpdateWithPriority(priority);
        return t;
    };
    Node* timerNode = addNode();
    // Scheduled before the updates and due on each frame, yet expected last in the log: updates
    // run ahead of timers whatever the scheduling order.
    timerNode->schedule([&](float) { log.push_back("timer"); }, 0, 0, 0, "t");
    make("zero-a", 0);
    make("late", 10);
    make("early", -10);
    make("zero-b", 0);
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"early", "zero-a", "zero-b", "late", "timer"}));
}

TEST_F(SchedulerTest, UpdatesAndMemberTimersUnscheduleThemselves) {
    Ticker* ticker = Ticker::create();
    scene()->addChild(ticker);
    ticker->scheduleUpdate();
    // The member function pointer acts as the key, so the same pointer finds the timer in
    // isScheduled and unschedule.
    ticker->schedule(&Ticker::tick);  // every frame, forever
    EXPECT_TRUE(ticker->isScheduled(&Ticker::tick));
    frames(10);
    EXPECT_EQ(ticker->updates, 3);
    EXPECT_EQ(ticker->ticks, 3);
    EXPECT_FALSE(ticker->isScheduled(&Ticker::tick));
    EXPECT_FALSE(scheduler()->isUpdateScheduled(ticker));
}

TEST_F(SchedulerTest, UpdateScheduledDuringAFrameStartsNextFrame) {
    Ticker* ticker = Ticker::create();
    scene()->addChild(ticker);
    Node* node = addNode();
    // Timers run after the updates of a frame, so an update scheduled here gets its first call in
    // the next one.
    node->scheduleOnce([&](float) { ticker->scheduleUpdate(); }, 0, "start");
    step();
    EXPECT_EQ(ticker->updates, 0);
    step();
    EXPECT_EQ(ticker->updates, 1);
}

TEST_F(SchedulerTest, NothingRunsWhileTheFrameLoopIsStopped) {
    Node* node = addNode();
    int timers = 0, queued = 0;
    node->schedule([&](float) { ++timers; }, 0.1f, "t");
    node->runAction(engine::MoveBy::create(1.0f, engine::Vec2(60, 0)));
    director().stopAnimation();
    // Work queued while the loop is stopped is kept, not dropped, and runs in the first frame
    // after startAnimation.
    director().runOnMainThread([&] { ++queued; });
    advance(1.0);
    pump();
    EXPECT_EQ(timers, 0);
    EXPECT_EQ(queued, 0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    director().startAnimation();
    step();
    EXPECT_EQ(queued, 1);
    // With the step above this makes seven frames, so the 0.1 s timer fires once, on the sixth.
    // The stopped second adds no firings.
    advance(0.1);
    EXPECT_EQ(timers, 1);
    EXPECT_GT(node->getPositionX(), 0);
}

TEST_F(SchedulerTest, TimerCallbacksCanOutliveAndReleaseTheirCaptures) {
    // A timer that holds the last reference to its node unschedules cleanly
    // when the node goes away with it.
    int target = 0;
    engine::RefPtr<Node> holder(Node::create());
    Node* raw = holder.get();
    raw->schedule([](float) {}, 0.1f, "k");
    // Once holder is reset, the capture keeps the node alive. Its release destroys the node while
    // the scheduler is handling this firing, and the node's own timer "k" must go with it, leaving
    // a count of 0.
    scheduler()->schedule([keep = holder](float) {}, &target, 0, 0, 0.1f, false, "owner");
    holder.reset();
    advance(0.2);  // the firing drops the capture, which destroys the node
    EXPECT_EQ(scheduler()->timerCount(), 0u);
}

TEST_F(SchedulerTest, UpdateCountLeavesTheSystemUpdatesOut) {
    // The director's actions run as a system update: not counted.
    const size_t before = scheduler()->updateCount();
    int a = 0;
    int b = 0;
    scheduler()->scheduleUpdate([](float) {}, &a, 0, false);
    scheduler()->scheduleUpdate([](float) {}, &b, Scheduler::kPrioritySystem, false);
    // Two updates were added but only the one on a counts, as b runs at the system priority.
    EXPECT_EQ(scheduler()->updateCount(), before + 1);
    step();
    EXPECT_EQ(scheduler()->updateCount(), before + 1);
    scheduler()->unscheduleUpdate(&a);
    scheduler()->unscheduleUpdate(&b);
    EXPECT_EQ(scheduler()->updateCount(), before);
}

}  // namespace
