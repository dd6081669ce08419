/*
 * Tests a queue that starts actions on scene nodes one per interval, or runs a list of callbacks
 * tied to one node, on a virtual clock of 60 frames a second. Each action notes its index and the
 * frame it starts in, so the checks compare exact frames: with 0.1 s the ticks fall on frames 6,
 * 12 and 18. delay() returns a number that hasQueue() and removeQueue() take. The queue is a
 * singleton, so entries a test leaves behind have to be removed while the fixture still exists.
 */
#include "core/flow/ActionsDelayQueue.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/actions/instant/Call.h"
#include "engine/actions/interval/Delay.h"
#include "engine/app/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/actions/Sequence.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zv::ActionsDelayQueue;
using zv::Callback;

// Widgets in the scene, each with an action that notes the frame it starts
// in and then lasts `duration`.
class ActionsDelayQueueTest : public testing_support::EngineFixture {
protected:
    void TearDown() override {
        // An entry without a done callback stays until it is removed, and removing an unfinished
        // one calls its done callback. The recorders write to this fixture, so the removal has to
        // come before its members are destroyed.
        for (int32_t id : made) queue().removeQueue(id);
    }

    static ActionsDelayQueue& queue() { return ActionsDelayQueue::getInstance(); }
    uint64_t frame() const { return director().getTotalFrames(); }

    std::vector<engine::Node*> widgets(int count) {
        std::vector<engine::Node*> nodes;
        for (int i = 0; i < count; ++i) {
            engine::Node* node = engine::Node::create();
            scene()->addChild(node);
            nodes.push_back(node);
        }
        return nodes;
    }

    std::vector<engine::FiniteTimeAction*> actions(int count, float duration = 0.25f) {
        std::vector<engine::FiniteTimeAction*> list;
        for (int i = 0; i < count; ++i) {
            // The call writes an entry such as "1@13"; the delay keeps the action running for the
            // given time, so that its end can be told from its start.
            list.push_back(engine::Sequence::create(
                engine::Call::create([this, i] { started.push_back(std::to_string(i) + "@" + std::to_string(frame())); }),
                engine::Delay::create(duration)));
        }
        return list;
    }

    Callback doneRecorder() {
        return [this](void* arg) {
            EXPECT_EQ(nullptr, arg);
            done.push_back(frame());
        };
    }

    int32_t keep(int32_t id) {
        made.push_back(id);
        return id;
    }

    std::vector<std::string> started;
    std::vector<uint64_t> done;
    std::vector<int32_t> made;
};

// The queue is made before frame 1; ticks come 0.1 s (6 frames) apart, the
// first at frame 6, and an action started in one frame first steps in the next.
TEST_F(ActionsDelayQueueTest, StartsOneActionPerTickAndCallsDoneOnceAtTheEnd) {
    keep(queue().delay(widgets(3), actions(3), 0.1f, doneRecorder()));
    advance(1.0);
    EXPECT_EQ((std::vector<std::string>{"0@7", "1@13", "2@19"}), started);
    // The last action, started at frame 18, lasts 0.25 s (15 frames).
    EXPECT_EQ(std::vector<uint64_t>{33}, done);
}

TEST_F(ActionsDelayQueueTest, WithoutDoneTheEntryStays) {
    const int32_t id = keep(queue().delay(widgets(3), actions(3), 0.1f));
    advance(1.0);
    EXPECT_EQ(3u, started.size());
    EXPECT_TRUE(queue().hasQueue(id));
}

TEST_F(ActionsDelayQueueTest, RemovalAfterTheFirstStart) {
    std::vector<engine::Node*> nodes = widgets(3);
    const int32_t id = queue().delay(nodes, actions(3, 1.0f), 0.1f, doneRecorder());
    // 0.15 s is 9 frames: past the first tick at 6 and before the second at 12.
    advance(0.15);
    ASSERT_EQ(std::vector<std::string>{"0@7"}, started);
    ASSERT_EQ(1u, nodes[0]->getNumberOfRunningActions());
    // Removing an unfinished queue stops the running action and calls done at once. The second
    // removal below finds no entry and must not call it again.
    queue().removeQueue(id);
    EXPECT_EQ(0u, nodes[0]->getNumberOfRunningActions());
    EXPECT_EQ(1u, done.size());
    queue().removeQueue(id);
    advance(1.0);
    EXPECT_EQ(std::vector<std::string>{"0@7"}, started);
    EXPECT_EQ(1u, done.size());
    EXPECT_FALSE(queue().hasQueue(id));
}

TEST_F(ActionsDelayQueueTest, TwoQueuesTakeConsecutiveNumbersAndRunSideBySide) {
    std::vector<uint64_t> firstDone;
    const int32_t first = queue().delay(widgets(2), actions(2), 0.1f, [&](void*) { firstDone.push_back(frame()); });
    const int32_t second = queue().delay(widgets(2), actions(2), 0.2f, doneRecorder());
    EXPECT_EQ(first + 1, second);
    advance(1.0);
    // The first queue ticks at frames 6 and 12, the second at 12 and 24, and each start shows one
    // frame later. With 15 frames per action the ends are 12 + 15 = 27 and 24 + 15 = 39.
    EXPECT_EQ((std::vector<std::string>{"0@7", "1@13", "0@13", "1@25"}), started);
    EXPECT_EQ(std::vector<uint64_t>{27}, firstDone);
    EXPECT_EQ(std::vector<uint64_t>{39}, done);
}

TEST_F(ActionsDelayQueueTest, NodeRemovedFromTheSceneMeanwhileGetsNoAction) {
    std::vector<engine::Node*> nodes = widgets(3);
    keep(queue().delay(nodes, actions(3), 0.1f, doneRecorder()));
    nodes[1]->removeFromParent();
    advance(1.0);
    // The missing node still uses up its tick: the third action starts at 19, not at 13.
    EXPECT_EQ((std::vector<std::string>{"0@7", "2@19"}), started);
    EXPECT_EQ(1u, done.size());
}

TEST_F(ActionsDelayQueueTest, LastNodeRemovedStillEndsTheQueue) {
    std::vector<engine::Node*> nodes = widgets(2);
    const int32_t id = queue().delay(nodes, actions(2), 0.1f, doneRecorder());
    nodes[1]->removeFromParent();
    advance(1.0);
    EXPECT_EQ(std::vector<std::string>{"0@7"}, started);
    // The second tick, at frame 12, finds no node to run on, so the queue ends there. It does not
    // wait for the first action, which started at frame 6 and has 15 frames to run.
    EXPECT_EQ(std::vector<uint64_t>{12}, done);
    EXPECT_FALSE(queue().hasQueue(id));
}

TEST_F(ActionsDelayQueueTest, HoldsWidgetsRebuiltMeanwhileUntilTheQueueEnds) {
    // Compared as a difference, because other engine objects are already alive, such as the scene.
    const long before = engine::Ref::liveCount();
    std::vector<engine::Node*> nodes = widgets(3);
    const int32_t id = queue().delay(nodes, actions(3), 0.1f);
    // The screen rebuilds its widgets: the old ones leave and the frame's
    // pool lets go of them.
    scene()->removeAllChildren();
    engine::AutoreleasePool::getInstance().clear();
    advance(1.0);
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(queue().hasQueue(id));
    // The entry still holds them after every tick, for removeQueue.
    EXPECT_EQ(before + 3, engine::Ref::liveCount());
    queue().removeQueue(id);
    EXPECT_EQ(before, engine::Ref::liveCount());
}

TEST_F(ActionsDelayQueueTest, RemovalStopsEveryNodeAlsoAfterTheLastStart) {
    for (const bool withDone : {false, true}) {
        SCOPED_TRACE(withDone ? "with done" : "without done");
        done.clear();
        std::vector<engine::Node*> nodes = widgets(2);
        const int32_t id = withDone ? queue().delay(nodes, actions(2, 5.0f), 0.1f, doneRecorder())
                                    : queue().delay(nodes, actions(2, 5.0f), 0.1f);
        // Both ticks, at 0.1 s and 0.2 s, have passed while the 5 s actions still run. Removal
        // therefore has to stop actions even when none is left to start.
        advance(0.5);
        ASSERT_EQ(1u, nodes[0]->getNumberOfRunningActions());
        ASSERT_EQ(1u, nodes[1]->getNumberOfRunningActions());
        queue().removeQueue(id);
        EXPECT_EQ(0u, nodes[0]->getNumberOfRunningActions());
        EXPECT_EQ(0u, nodes[1]->getNumberOfRunningActions());
        // The last action had not ended, so removal is what calls done where one was given.
        EXPECT_EQ(withDone ? 1u : 0u, done.size());
        EXPECT_FALSE(queue().hasQueue(id));
    }
}

TEST_F(ActionsDelayQueueTest, EmptyListsScheduleNothing) {
    const long timers = static_cast<long>(director().getScheduler()->timerCount());
    // Empty lists still use up a number, but they add no timer and leave done uncalled.
    const int32_t first = queue().delay({}, {}, 0.1f, doneRecorder());
    const int32_t second = queue().delay(widgets(1)[0], {}, 0.1f);
    EXPECT_EQ(first + 1, second);
    EXPECT_EQ(timers, static_cast<long>(director().getScheduler()->timerCount()));
    advance(0.5);
    EXPECT_TRUE(done.empty());
}

TEST_F(ActionsDelayQueueTest, StepsOnANodeOnePerTick) {
    engine::Node* node = widgets(1)[0];
    std::vector<std::string> steps;
    auto step = [&](const char* name) { return [&steps, name, this](void*) { steps.push_back(std::string(name) + "@" + std::to_string(frame())); }; };
    const int32_t id = queue().delay(node, {step("a"), step("b"), step("c")}, 0.1f);
    advance(1.0);
    // Callbacks run in the tick itself, at frame 6, whereas an action started by that tick would
    // first step in frame 7.
    EXPECT_EQ((std::vector<std::string>{"a@6", "b@12", "c@18"}), steps);
    queue().removeQueue(id);  // no entry: nothing happens
}

TEST_F(ActionsDelayQueueTest, StepsEndWithTheirNode) {
    engine::Node* node = widgets(1)[0];
    int calls = 0;
    auto step = [&](void*) { ++calls; };
    queue().delay(node, {step, step, step}, 0.1f);
    advance(0.15);
    ASSERT_EQ(1, calls);
    node->removeFromParent();
    // The last reference to the node may go here, so the test does not touch it afterwards. The
    // two steps still due must not run.
    engine::AutoreleasePool::getInstance().clear();
    advance(1.0);
    EXPECT_EQ(1, calls);
}

}  // namespace
