#pragma once

#include "support/EngineHarness.h"

#include <gtest/gtest.h>

namespace testing_support {

// A GoogleTest fixture with a fresh engine per test (see EngineHarness).
// A suite that needs another visible size passes it to the constructor.
class EngineFixture : public ::testing::Test, public EngineHarness {
protected:
    explicit EngineFixture(const engine::Size& visibleSize = engine::Size(1080, 1920)) : EngineHarness(visibleSize) {}
};

}  // namespace testing_support
