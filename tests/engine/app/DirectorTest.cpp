/*
 * Checks the order of work inside a director frame and what lies outside it: functions queued for
 * the main thread, timers, scene changes, purge hooks, drawing and the virtual clock. A test
 * queues or schedules something, moves on with step() or advance(), and compares what ran. Objects
 * from create() belong to the autorelease pool, which a step drains, so whatever must outlive a
 * step needs a parent, the director or a retain.
 */
#include "support/EngineFixture.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/actions/interval/MoveBy.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/app/Scheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::Clock;
using engine::Director;
using engine::Node;
using engine::Scene;
using engine::Vec2;
using testing_support::EngineFixture;

class DirectorTest : public EngineFixture {};

TEST_F(DirectorTest, QueuedFunctionsRunAtTheNextFrameInOrder) {
    std::vector<std::string> order;
    director().runOnMainThread([&] {
        // The frame runs only the functions that were waiting when it began. This inner push
        // therefore lands in the next batch and runs after "b", in the second step.
        order.push_back("a");
        director().runOnMainThread([&] { order.push_back("pushed while running"); });
    });
    director().runOnMainThread([&] { order.push_back("b"); });
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(director().waitingMainThreadFunctions(), 2u);
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "pushed while running"}));
}

TEST_F(DirectorTest, QueueRunsBeforeTimersOfTheSameFrame) {
    std::vector<std::string> order;
    Node* node = Node::create();
    scene()->addChild(node);
    // A delay of 0 makes the timer due in the very next frame, so both entries come from one step
    // and only their order is in question.
    node->scheduleOnce([&](float) { order.push_back("timer"); }, 0, "t");
    director().runOnMainThread([&] { order.push_back("queue"); });
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"queue", "timer"}));
}

TEST_F(DirectorTest, RemovingEveryWaitingFunction) {
    int ran = 0;
    director().runOnMainThread([&] { ++ran; });
    director().removeAllRunOnMainThread();
    step();
    EXPECT_EQ(ran, 0);
    // From inside the queue: the rest of the batch is dropped, later pushes wait.
    director().runOnMainThread([&] {
        ++ran;
        director().removeAllRunOnMainThread();
        director().runOnMainThread([&] { ran += 10; });
    });
    director().runOnMainThread([&] { ran += 100; });
    step();
    EXPECT_EQ(ran, 1);
    step();
    EXPECT_EQ(ran, 11);
}

TEST_F(DirectorTest, RemovingTheFunctionsOfOneOwner) {
    std::vector<std::string> order;
    // Only the addresses matter: they serve as owner tags, so the two equal values still name
    // different owners.
    const char mine = 0;
    const char theirs = 0;
    // The returned function copies the text pointer, since the parameter is gone by the time the
    // queue runs it; the literals it points to live on.
    auto note = [&](const char* what) { return [&order, what] { order.push_back(what); }; };
    director().runOnMainThread(note("mine 1"), &mine);
    director().runOnMainThread(note("theirs"), &theirs);
    director().runOnMainThread(note("untagged"));
    director().runOnMainThread(note("mine 2"), &mine);
    director().removeRunOnMainThreadOf(&mine);
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"theirs", "untagged"}));
    // From inside the queue: the owner's rest of the batch is dropped, the
    // others' runs, and the owner's later pushes wait for the next frame.
    order.clear();
    director().runOnMainThread([&] {
        // The order matters: the removal covers what is queued so far, so the push after it is
        // kept for the next frame.
        director().removeRunOnMainThreadOf(&mine);
        director().runOnMainThread(note("mine later"), &mine);
    });
    director().runOnMainThread(note("mine dropped"), &mine);
    director().runOnMainThread(note("theirs kept"), &theirs);
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"theirs kept"}));
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"theirs kept", "mine later"}));
}

TEST_F(DirectorTest, OtherThreadsHandWorkBack) {
    std::atomic<int> ran{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 25; ++i) director().runOnMainThread([&] { ++ran; });
        });
    // Joining first makes sure that all 4 times 25 pushes are in the queue before the single step
    // that must run them.
    for (auto& thread : threads) thread.join();
    step();
    EXPECT_EQ(ran.load(), 100);
}

TEST_F(DirectorTest, WaitForPumpsWithoutMovingTime) {
    std::atomic<bool> done{false};
    int timers = 0;
    // This timer would fire in the first ordinary frame, so a count of 0 below shows that waiting
    // runs the queue but no timers.
    scene()->scheduleOnce([&](float) { ++timers; }, 0, "t");
    std::thread worker([&] { director().runOnMainThread([&] { done = true; }); });
    const uint64_t before = Clock::nowMillis();
    // The worker may push at a later moment than this call, so waitFor() has to keep running the
    // queue until the flag is set.
    EXPECT_TRUE(waitFor([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(Clock::nowMillis(), before);
    EXPECT_EQ(timers, 0);
    // A condition that never holds makes the wait give up at its limit and return false instead of
    // hanging.
    EXPECT_FALSE(waitFor([] { return false; }, std::chrono::milliseconds(20)));
}

TEST_F(DirectorTest, TheVirtualClockFollowsTheFrames) {
    EXPECT_TRUE(Clock::isVirtual());
    const uint64_t start = Clock::nowMillis();
    EXPECT_EQ(start, Clock::kVirtualEpochMillis);
    advance(1.0);
    EXPECT_EQ(Clock::nowMillis(), start + 1000);
    advance(19.0);
    EXPECT_EQ(Clock::nowMillis(), start + 20000);
    // 20 s at 60 frames per second make 1200 frames, and the clock shows exactly 20000 ms, with no
    // rounding error piling up from the 1/60 s steps.
    EXPECT_EQ(director().getTotalFrames(), 1200u);
    advance(0.105);  // six frames and a shorter one
    EXPECT_EQ(director().getTotalFrames(), 1207u);
    EXPECT_EQ(Clock::nowMillis(), start + 20105);
}

TEST_F(DirectorTest, StoppedLoopRunsNothingButTimeAndThePoolGoOn) {
    int ran = 0;
    const uint64_t start = Clock::nowMillis();
    director().stopAnimation();
    EXPECT_FALSE(director().isAnimating());
    director().runOnMainThread([&] { ++ran; });
    // Nothing holds this node but the pool, which gives the pool something to drain while the loop
    // is stopped.
    Node::create();
    const size_t pooled = engine::AutoreleasePool::getInstance().size();
    EXPECT_GT(pooled, 0u);
    advance(1.0);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(engine::AutoreleasePool::getInstance().size(), 0u);
    EXPECT_EQ(Clock::nowMillis(), start + 1000);
    EXPECT_EQ(director().getRenderer()->framesRendered(), 0u);
    // The function queued during the stop was kept, not dropped, and runs in the first frame after
    // the restart.
    director().startAnimation();
    step();
    EXPECT_EQ(ran, 1);
}

TEST_F(DirectorTest, EndIsRecorded) {
    EXPECT_FALSE(director().isEndRequested());
    // The request sets a flag and writes to the log; control returns here, so the process goes on.
    director().end();
    EXPECT_TRUE(director().isEndRequested());
    EXPECT_TRUE(log().contains("main loop ends"));
}

TEST_F(DirectorTest, PurgeHooksRunInRegistrationOrder) {
    std::vector<int> order;
    const int first = director().addPurgeCachedDataHook([&] { order.push_back(1); });
    const int second = director().addPurgeCachedDataHook([&] { order.push_back(2); });
    // This purge adds 1 and 2. After the first hook is removed by its id, the next one adds only
    // another 2.
    director().purgeCachedData();
    director().removePurgeCachedDataHook(first);
    director().purgeCachedData();
    // The hook writes to this test's locals: later purges must not reach it.
    director().removePurgeCachedDataHook(second);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
}

TEST_F(DirectorTest, ReplacedSceneTakesOverAtTheNextFrame) {
    Node* old = Node::create();
    scene()->addChild(old);
    // With 10 s to go, the timer cannot have fired within one step, so its absence later is due to
    // the scene change.
    old->scheduleOnce([](float) {}, 10.0f, "t");
    Scene* next = Scene::create();
    director().replaceScene(next);
    // The replacement is only noted here; the old scene keeps running until the next frame.
    EXPECT_EQ(director().getRunningScene(), scene());
    step();
    EXPECT_EQ(director().getRunningScene(), next);
    EXPECT_TRUE(next->isRunning());
    EXPECT_FALSE(scene()->isRunning());
    EXPECT_FALSE(old->isScheduled("t"));  // the old scene was cleaned up
}

TEST_F(DirectorTest, RunWithSceneOutsideAFrameTakesOverAtOnce) {
    Node* old = Node::create();
    scene()->addChild(old);
    Scene* next = Scene::create();
    director().runWithScene(next);
    EXPECT_EQ(director().getRunningScene(), next);
    EXPECT_TRUE(next->isRunning());
    EXPECT_FALSE(old->isRunning());
    // From inside a frame it waits for the frame's scene step.
    Scene* third = Scene::create();
    next->scheduleOnce([&](float) { director().runWithScene(third); }, 0, "swap");
    step();
    EXPECT_EQ(director().getRunningScene(), third);
}

TEST_F(DirectorTest, ATouchHandlerMayReplaceTheWholeScene) {
    Scene* owner = Scene::create();  // owned by the director alone once the pool drains
    director().runWithScene(owner);
    Node* button = Node::create();
    owner->addChild(button);
    // Drains the pool, after which the director alone holds the scene and the scene alone holds
    // the button.
    step();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    bool ended = false;
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        // The tap arrives outside a frame, so the scene changes at once, in the middle of the
        // handler. The dispatcher has to keep the button alive until the handler returns.
        director().runWithScene(Scene::create());  // the old scene and its nodes leave now
        button->setTag(7);                         // ...but the handler's node lives to the end
        // Claiming the touch would normally bring the end callback too, but the listener goes away
        // with its button.
        return true;
    };
    listener->onTouchEnded = [&](engine::Touch*, engine::Event*) { ended = true; };
    director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, button);
    tap(Vec2(1, 1));
    EXPECT_FALSE(ended);  // the button left with its scene
    // The new scene was created while the old one still existed, so the two addresses cannot be
    // equal.
    EXPECT_NE(director().getRunningScene(), owner);
}

TEST_F(DirectorTest, VisibleSizeAndIntervalAreSettable) {
    director().setVisibleSize(engine::Size(720, 1280));
    director().setVisibleOrigin(Vec2(0, 12));
    director().setAnimationInterval(1.0 / 30);
    EXPECT_EQ(director().getVisibleSize(), engine::Size(720, 1280));
    // The window size follows the visible size that was set; it is not kept as a separate value.
    EXPECT_EQ(director().getWinSize(), engine::Size(720, 1280));
    EXPECT_EQ(director().getVisibleOrigin(), Vec2(0, 12));
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 30);
}

// A plain TEST, because it builds two harnesses itself, one after the other, to see whether
// anything leaks from the first into the second.
TEST(DirectorResetTest, HarnessesStartFresh) {
    Director::getInstance();  // its services count among the live objects
    const long before = engine::Ref::liveCount();
    {
        // The scope ends this harness before the next one starts. It leaves behind a timer, an
        // unfinished action, a queued function and a stopped loop, and the checks below look for
        // traces of them.
        testing_support::EngineHarness first(engine::Size(320, 480));
        Node* node = Node::create();
        first.scene()->addChild(node);
        node->schedule([](float) {}, 0.1f, "t");
        node->runAction(engine::MoveBy::create(10.0f, Vec2(1, 1)));
        first.director().runOnMainThread([] {});
        first.director().stopAnimation();
        first.advance(0.5);
    }
    testing_support::EngineHarness second;
    EXPECT_EQ(second.director().getScheduler()->timerCount(), 0u);
    EXPECT_EQ(second.director().waitingMainThreadFunctions(), 0u);
    EXPECT_TRUE(second.director().isAnimating());
    EXPECT_EQ(second.director().getTotalFrames(), 0u);
    EXPECT_EQ(second.scene()->getContentSize(), engine::Size(1080, 1920));
    EXPECT_EQ(engine::Clock::nowMillis(), engine::Clock::kVirtualEpochMillis);
    // Drains the pool, so that objects waiting only for that do not add to the live count.
    second.step();
    // Only the second harness's scene is left alive.
    EXPECT_EQ(engine::Ref::liveCount(), before + 1);
}

}  // namespace

namespace {

TEST_F(DirectorTest, TheOverlayIsDrawnAfterTheSceneEveryFrameUntilRemovedOrReset) {
    auto* inScene = engine::LayerColor::create(engine::Color4B(255, 0, 0, 255), 10, 10);
    scene()->addChild(inScene);
    auto* overlay = engine::LayerColor::create(engine::Color4B(0, 0, 255, 255), 10, 10);
    Director::getInstance()->setOverlayNode(overlay);
    EXPECT_EQ(overlay->getReferenceCount(), 2u);  // the pool's and the director's
    // Two rounds show that the overlay stays for later frames. It comes last in the command list
    // and so is drawn over the scene.
    for (int frame = 0; frame < 2; ++frame) {
        step();
        const auto& drawn = Director::getInstance()->getRenderer()->lastFrameCommands();
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_EQ(drawn[0].node, inScene);
        EXPECT_EQ(drawn[1].node, overlay);
    }
    // The steps have drained the pool's reference, so the director holds the only one. Without
    // this retain, clearing the overlay would destroy the node that is set again below.
    overlay->retain();
    Director::getInstance()->setOverlayNode(nullptr);
    step();
    EXPECT_EQ(Director::getInstance()->getRenderer()->lastFrameCommands().size(), 1u);
    Director::getInstance()->setOverlayNode(overlay);
    // The reset gives up the director's reference, which leaves a count of 1, the one taken by the
    // test.
    Director::getInstance()->reset();
    EXPECT_EQ(Director::getInstance()->getOverlayNode(), nullptr);
    EXPECT_EQ(overlay->getReferenceCount(), 1u);
    overlay->release();
}

}  // namespace
