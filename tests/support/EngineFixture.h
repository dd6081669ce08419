#pragma once

#include "support/EngineHarness.h"

#include <gtest/gtest.h>

namespace testing_support {

// A GoogleTest fixture with a fresh engine per test (see EngineHarness).
// A suite that needs another visible size passes it to the constructor.
// Each test is checked at its end for what it left behind
// (LeftBehindCheck), except in the suites built with
// ZV_LEFT_BEHIND_CHECK_PENDING, whose leftovers are still to be mended.
class EngineFixture : public ::testing::Test, public EngineHarness {
protected:
    explicit EngineFixture(const engine::Size& visibleSize = engine::Size(1080, 1920))
        : EngineHarness(visibleSize, kCheckLeftovers) {}

private:
#ifdef ZV_LEFT_BEHIND_CHECK_PENDING
    static constexpr bool kCheckLeftovers = false;
#else
    static constexpr bool kCheckLeftovers = true;
#endif
};

}  // namespace testing_support
