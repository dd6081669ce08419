/*
 * Checks that a failed engine assertion is logged, recorded and passed to the installed hook, and
 * that execution then carries on.
 */
#include "support/EngineFixture.h"

#include "engine/base/Assert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class AssertTest : public testing_support::EngineFixture {};

TEST_F(AssertTest, AFailedAssertionLogsRecordsAndCarriesOn) {
    std::vector<std::string> hooked;
    engine::setAssertionHook([&hooked](const std::string& text) { hooked.push_back(text); });
    bool carriedOn = false;
    ENGINE_ASSERT(1 + 1 == 2, "never reported");
    ENGINE_ASSERT(false, "reverse");
    engine::assertionFailed("putFriendToFront");
    carriedOn = true;
    EXPECT_TRUE(carriedOn);
    EXPECT_EQ(engine::recordedAssertions(), (std::vector<std::string>{"reverse", "putFriendToFront"}));
    EXPECT_EQ(hooked, engine::recordedAssertions());
    EXPECT_TRUE(log().contains("Assert failed: reverse"));
    EXPECT_FALSE(log().contains("never reported"));

    // With no hook set, recording must still work: "after" lands in the emptied list while hooked
    // stays at two entries. The hook refers to a local vector, so it also has to be gone before
    // the test returns.
    engine::setAssertionHook(nullptr);
    engine::clearRecordedAssertions();
    ENGINE_ASSERT(false, "after");
    EXPECT_EQ(engine::recordedAssertions(), std::vector<std::string>{"after"});
    EXPECT_EQ(hooked.size(), 2u);
}

}  // namespace
