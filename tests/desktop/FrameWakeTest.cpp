#include "desktop/FrameWake.h"

#include "engine/app/Director.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Clock = desktop::FrameWake::Clock;
using std::chrono::milliseconds;

// Work handed over by another thread ends the wait at once; work the main
// thread queues for itself, and no work, wait for the frame on time.
TEST(FrameWakeTest, OnlyAnotherThreadsWorkBringsTheFrameForward) {
    engine::Director* director = engine::Director::getInstance();
    desktop::FrameWake wake;

    auto start = Clock::now();
    std::thread helper([director] {
        std::this_thread::sleep_for(milliseconds(20));
        director->runOnMainThread([] {});
    });
    wake.waitUntil(start, start + std::chrono::seconds(10));
    const auto woken = Clock::now() - start;
    helper.join();
    EXPECT_GE(woken, milliseconds(20));
    EXPECT_LT(woken, std::chrono::seconds(5));

    start = Clock::now();
    director->runOnMainThread([] {});
    wake.waitUntil(start, start + milliseconds(150));
    EXPECT_GE(Clock::now() - start, milliseconds(150));

    // Work that came while no one waited ends the next wait, but not before
    // its earliest moment.
    std::thread([director] { director->runOnMainThread([] {}); }).join();
    start = Clock::now();
    wake.waitUntil(start + milliseconds(30), start + std::chrono::seconds(10));
    EXPECT_GE(Clock::now() - start, milliseconds(30));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    director->removeAllRunOnMainThread();
}

// A frame woken a little late leaves the next one due an interval after its
// own due time; one more than an interval late starts the cadence anew.
TEST(FrameWakeTest, TheCadenceKeepsToTheDueTimesUnlessAFrameFellAWholeIntervalBehind) {
    const Clock::time_point due = Clock::time_point() + std::chrono::hours(1);
    const Clock::duration interval = milliseconds(16);
    struct Case {
        milliseconds lateBy;
        milliseconds from;  // after the due time
    };
    for (const Case& c : {Case{milliseconds(0), milliseconds(0)}, Case{milliseconds(2), milliseconds(0)},
                          Case{milliseconds(16), milliseconds(0)}, Case{milliseconds(17), milliseconds(17)},
                          Case{milliseconds(100), milliseconds(100)}}) {
        SCOPED_TRACE(c.lateBy.count());
        EXPECT_EQ(desktop::FrameWake::cadenceFrom(due, due + c.lateBy, interval), due + c.from);
    }
}

// The loop's next frame: on time with nothing queued, the shortest frame
// after the last one while work waits, never later than on time; a chain
// of ticks brings at most kMostEarlyTicks frames in a row forward.
TEST(FrameWakeTest, QueuedWorkMakesTheNextFrameDueSoon) {
    engine::Director* director = engine::Director::getInstance();
    director->removeAllRunOnMainThread();
    desktop::FrameWake wake;
    const auto last = Clock::now();
    const auto onTime = last + milliseconds(16);
    const auto soon = last + desktop::FrameWake::kShortestFrame;
    EXPECT_EQ(wake.dueFor(last, onTime), onTime);

    director->runOnMainThread([] {});
    EXPECT_EQ(wake.dueFor(last, last), last);
    for (int tick = 1; tick < desktop::FrameWake::kMostEarlyTicks; ++tick) EXPECT_EQ(wake.dueFor(last, onTime), soon);
    EXPECT_EQ(wake.dueFor(last, onTime), onTime);
    EXPECT_EQ(wake.dueFor(last, onTime), soon);

    director->pumpMainThreadQueue();
    EXPECT_EQ(wake.dueFor(last, onTime), onTime);
    director->runOnMainThread([] {});
    EXPECT_EQ(wake.dueFor(last, onTime), soon);
    director->removeAllRunOnMainThread();
}

TEST(FrameWakeTest, GoneWithTheWakeThePushesTellNoOne) {
    engine::Director* director = engine::Director::getInstance();
    { desktop::FrameWake wake; }
    std::thread([director] { director->runOnMainThread([] {}); }).join();
    desktop::FrameWake later;
    const auto start = Clock::now();
    later.waitUntil(start, start + milliseconds(100));
    EXPECT_GE(Clock::now() - start, milliseconds(100));
    director->removeAllRunOnMainThread();
}

}  // namespace
