/*
 * Tests callbacks that join several answers into one: a wait join fires on the n-th call, an
 * at-least-one join on the first, and a timer wait join once it has its n answers and a minimum
 * time has passed. The caller's callback runs at most once and gets null, whatever the answers
 * passed. The counting joins are driven by plain calls, while the timer join runs on the engine
 * fixture's virtual clock, stepped frame by frame. Weak pointers show when a join lets go of the
 * callback it holds.
 */
#include "core/flow/AsyncTools.h"

#include "engine/app/Director.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using zv::AsyncTools;
using zv::Callback;

struct JoinCase {
    const char* id;
    bool atLeastOne;
    int n;
    int calls;
    // After which call (1-based) the caller's callback ran; 0 = never.
    int firesOnCall;
};

void PrintTo(const JoinCase& c, std::ostream* out) { *out << c.id; }

class CountJoins : public ::testing::TestWithParam<JoinCase> {};

TEST_P(CountJoins, CallTheCallerOnceWithNull) {
    const JoinCase& c = GetParam();
    std::vector<int> firedAt;
    std::vector<void*> args;
    // Declared outside the loop and captured by reference, so the callback can record during which
    // call it ran.
    int call = 0;
    Callback cb = [&](void* arg) {
        firedAt.push_back(call);
        args.push_back(arg);
    };
    Callback join = c.atLeastOne ? AsyncTools::createAtLeastOneCallback(cb, c.n) : AsyncTools::createWaitCallback(cb, c.n);
    int value = 5;
    for (call = 1; call <= c.calls; ++call) {
        // Copies of the join share its count.
        Callback copy = join;
        // Odd calls pass &value. The rows that fire do so on call 1 or 3, both odd, so the null
        // check below shows that the argument is not handed on.
        copy(call % 2 ? &value : nullptr);
    }
    if (c.firesOnCall == 0) {
        EXPECT_TRUE(firedAt.empty());
    } else {
        // Comparing the whole vector also checks that the callback ran only once.
        EXPECT_EQ(std::vector<int>{c.firesOnCall}, firedAt);
        EXPECT_EQ(std::vector<void*>{nullptr}, args);
    }
}

// With n = 0 the two joins differ: the wait join does not fire at all, while the at-least-one join
// still fires on its first call.
const JoinCase kJoinCases[] = {
    {"WaitThreeCalledThree", false, 3, 3, 3},
    {"WaitThreeCalledTwice", false, 3, 2, 0},
    {"WaitThreeCalledFour", false, 3, 4, 3},
    {"WaitZero", false, 0, 3, 0},
    {"WaitNegative", false, -1, 3, 0},
    {"WaitOne", false, 1, 1, 1},
    {"AtLeastOneOfThree", true, 3, 1, 1},
    {"AtLeastOneOfThreeCalledFive", true, 3, 5, 1},
    {"AtLeastOneOfOne", true, 1, 1, 1},
    {"AtLeastOneOfZero", true, 0, 2, 1},
    {"AtLeastOneNeverCalled", true, 2, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(AsyncTools, CountJoins, ::testing::ValuesIn(kJoinCases),
                         [](const ::testing::TestParamInfo<JoinCase>& info) { return info.param.id; });

TEST(AsyncToolsTest, FinishedJoinLetsGoOfTheCallersCallback) {
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> watch = held;
    Callback join = AsyncTools::createWaitCallback([held](void*) {}, 1);
    // From here the callback's copy is the only owner, so watch tells whether the join still holds
    // the callback. It has to be dropped on firing, although join itself lives on.
    held.reset();
    EXPECT_FALSE(watch.expired());
    join(nullptr);
    EXPECT_TRUE(watch.expired());
}

TEST(AsyncToolsTest, EmptyCallbackIsSkipped) {
    Callback wait = AsyncTools::createWaitCallback(Callback(), 1);
    Callback first = AsyncTools::createAtLeastOneCallback(Callback(), 1);
    EXPECT_NO_THROW(wait(nullptr));
    EXPECT_NO_THROW(first(nullptr));
}

TEST(AsyncToolsTest, CallerCallbackMayCallTheJoinAgain) {
    int fired = 0;
    Callback join;
    // join is captured by reference because it gets its value only after the callback has been
    // built. The second call fires it, and the call from inside is the third; if that one fired
    // again, the recursion would not end.
    join = AsyncTools::createWaitCallback(
        [&](void*) {
            ++fired;
            join(nullptr);  // after the n-th: nothing
        },
        2);
    join(nullptr);
    join(nullptr);
    EXPECT_EQ(1, fired);
}

// ---- timer wait join, on the virtual clock ----------------------------------------

struct TimerJoinCase {
    const char* id;
    float seconds;
    int n;
    // Frames at which the join is called (60 a second).
    std::vector<int> callFrames;
    // Frame at which the caller's callback runs; -1 = never.
    int firesAtFrame;
};

void PrintTo(const TimerJoinCase& c, std::ostream* out) { *out << c.id; }

class TimerWaitJoin : public testing_support::EngineFixture, public ::testing::WithParamInterface<TimerJoinCase> {};

TEST_P(TimerWaitJoin, WaitsForTheAnswersAndTheMinimumTime) {
    const TimerJoinCase& c = GetParam();
    std::vector<uint64_t> fired;
    std::vector<void*> args;
    Callback join = AsyncTools::createTimerWaitCallback(
        [&](void* arg) {
            fired.push_back(director().getTotalFrames());
            args.push_back(arg);
        },
        c.seconds, c.n);
    int value = 1;
    // Steps 301 frames, a little over 5 s, so that a callback that should not come has time to
    // show itself. Answers for frame f are given before the step, when f frames have passed.
    for (int f = 0; f <= 300; ++f) {
        for (int call : c.callFrames) {
            if (call == f) join(&value);
        }
        step();
    }
    if (c.firesAtFrame < 0) {
        EXPECT_TRUE(fired.empty());
    } else {
        // The callback runs when the later of the two conditions is met: with a minimum of 1 s, an
        // answer at frame 12 gives 60 and one at 180 gives 180.
        EXPECT_EQ(std::vector<uint64_t>{static_cast<uint64_t>(c.firesAtFrame)}, fired);
        EXPECT_EQ(std::vector<void*>{nullptr}, args);
    }
}

// The join is made before frame 1; a one-second timer fires in frame 60.
const TimerJoinCase kTimerJoinCases[] = {
    // Answered after 0.2 s: the callback waits for the second to pass.
    {"AnswerBeforeTheMinimum", 1.0f, 1, {12}, 60},
    // Answered after 3 s: the callback runs during the answering call,
    // before frame 181 is stepped.
    {"AnswerAfterTheMinimum", 1.0f, 1, {180}, 180},
    {"NeverAnswered", 1.0f, 1, {}, -1},
    {"TwoAnswersTheLastAfterTheMinimum", 1.0f, 2, {30, 90}, 90},
    {"TwoAnswersBothBeforeTheMinimum", 1.0f, 2, {10, 20}, 60},
    {"OnlyOneOfTwoAnswers", 1.0f, 2, {10}, -1},
    {"ExtraAnswersDoNothing", 0.5f, 1, {10, 40, 50}, 30},
};

INSTANTIATE_TEST_SUITE_P(AsyncTools, TimerWaitJoin, ::testing::ValuesIn(kTimerJoinCases),
                         [](const ::testing::TestParamInfo<TimerJoinCase>& info) { return info.param.id; });

class TimerWaitJoinTest : public testing_support::EngineFixture {};

TEST_F(TimerWaitJoinTest, JoinsMadeInOneFrameKeepTheirOwnTimers) {
    std::vector<std::string> fired;
    Callback shortJoin = AsyncTools::createTimerWaitCallback([&](void*) { fired.push_back("short"); }, 0.5f, 1);
    Callback longJoin = AsyncTools::createTimerWaitCallback([&](void*) { fired.push_back("long"); }, 1.0f, 1);
    shortJoin(nullptr);
    longJoin(nullptr);
    // 45 frames: the 0.5 s timer has fired at 30 and the 1 s timer is still due at 60. If the
    // second join replaced the timer of the first, "short" would be missing here.
    advance(0.75);
    EXPECT_EQ(std::vector<std::string>{"short"}, fired);
    advance(0.5);
    EXPECT_EQ((std::vector<std::string>{"short", "long"}), fired);
}

TEST_F(TimerWaitJoinTest, EmptyCallbackIsSkipped) {
    Callback join = AsyncTools::createTimerWaitCallback(Callback(), 0.1f, 1);
    // Answered before the time is up, so it is the timer's firing that has to skip the empty
    // callback.
    join(nullptr);
    EXPECT_NO_FATAL_FAILURE(advance(0.5));
}

TEST_F(TimerWaitJoinTest, CallbackMayCallTheJoinAgain) {
    int fired = 0;
    Callback join;
    join = AsyncTools::createTimerWaitCallback(
        [&](void*) {
            ++fired;
            // Reached while the join is firing from its timer; this extra answer must not start it
            // again.
            join(nullptr);
        },
        0.1f, 1);
    join(nullptr);
    advance(0.5);
    EXPECT_EQ(1, fired);
}

TEST_F(TimerWaitJoinTest, StateGoesWithTheTimerAndTheCallback) {
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> watch = held;
    Callback join = AsyncTools::createTimerWaitCallback([held](void*) {}, 0.1f, 1);
    held.reset();
    advance(0.5);
    EXPECT_FALSE(watch.expired());  // the join may still be answered
    // The timer has run out without an answer, so the join is the last holder of the callback, and
    // clearing it frees the captured value.
    join = nullptr;
    EXPECT_TRUE(watch.expired());
}

}  // namespace
