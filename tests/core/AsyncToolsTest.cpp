/*
 * Checks the two kinds of counting callback made by AsyncTools: one runs the caller's callback on
 * the n-th call, the other on the first. A table drives the counting rules, and separate tests
 * cover the release of the held callback, empty callbacks and calls made from inside the callback.
 */
#include "core/AsyncTools.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace {

using zv::AsyncTools;
using zv::Callback;

// One row: which kind of join to make, the count it is given, and how many times the test calls
// it.
struct JoinCase {
    const char* id;
    bool atLeastOne;
    int n;
    int calls;
    // After which call (1-based) the caller's callback ran; 0 = never.
    int firesOnCall;
};

// GoogleTest finds this overload by argument lookup and prints the row's id in place of raw bytes.
void PrintTo(const JoinCase& c, std::ostream* out) { *out << c.id; }

class CountJoins : public ::testing::TestWithParam<JoinCase> {};

TEST_P(CountJoins, CallTheCallerOnceWithNull) {
    const JoinCase& c = GetParam();
    std::vector<int> firedAt;
    std::vector<void*> args;
    int call = 0;
    // Captures the loop counter by reference, so firedAt holds the number of the call during which
    // the callback ran.
    Callback cb = [&](void* arg) {
        firedAt.push_back(call);
        args.push_back(arg);
    };
    Callback join = c.atLeastOne ? AsyncTools::createAtLeastOneCallback(cb, c.n) : AsyncTools::createWaitCallback(cb, c.n);
    int value = 5;
    for (call = 1; call <= c.calls; ++call) {
        // Copies of the join share its count.
        Callback copy = join;
        // Odd calls pass a real pointer, and every row that fires does so on call 1 or 3. The null
        // seen by the caller therefore comes from the join and is not the argument passed on.
        copy(call % 2 ? &value : nullptr);
    }
    if (c.firesOnCall == 0) {
        EXPECT_TRUE(firedAt.empty());
    } else {
        EXPECT_EQ(std::vector<int>{c.firesOnCall}, firedAt);
        EXPECT_EQ(std::vector<void*>{nullptr}, args);
    }
}

// A wait count of zero or below never fires, whereas the at-least-one kind fires on its first call
// even for a count of 0. Calls beyond the firing one change nothing.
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
    // From here the join holds the last owner of the value. The join itself is still alive at the
    // final check, so expiry there shows that firing dropped the callback.
    held.reset();
    EXPECT_FALSE(watch.expired());
    join(nullptr);
    EXPECT_TRUE(watch.expired());
}

TEST(AsyncToolsTest, EmptyCallbackIsSkipped) {
    // With a count of 1 the first call is the firing one, so both joins reach the point where the
    // empty callback would be run.
    Callback wait = AsyncTools::createWaitCallback(Callback(), 1);
    Callback first = AsyncTools::createAtLeastOneCallback(Callback(), 1);
    EXPECT_NO_THROW(wait(nullptr));
    EXPECT_NO_THROW(first(nullptr));
}

TEST(AsyncToolsTest, CallerCallbackMayCallTheJoinAgain) {
    int fired = 0;
    // Declared before it is assigned so that the lambda can capture it by reference. The second
    // call fires and the nested third one must neither fire again nor recurse.
    Callback join;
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

}  // namespace
