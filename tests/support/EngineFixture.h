#pragma once

#include "support/EngineHarness.h"

#include "api/HttpClient.h"
#include "core/config/Config.h"
#include "ui/UIHelper.h"

#include <gtest/gtest.h>

namespace testing_support {

// A GoogleTest fixture with a fresh engine per test (see EngineHarness).
// A suite that needs another visible size passes it to the constructor.
// Each test starts as in a process of its own: the configuration at its
// defaults (no device type), the layout metrics measured at their first use
// in it; and the HTTP client it made ends with it, so that a reply still on
// its way never calls into objects of the test that have gone. Each test is
// checked at its end for what it left behind (LeftBehindCheck).
class EngineFixture : public ::testing::Test, public EngineHarness {
protected:
    explicit EngineFixture(const engine::Size& visibleSize = engine::Size(1080, 1920))
        : EngineHarness(visibleSize, true) {
        zv::Config::getInstance()->restoreDefaults();
        UIHelper::resetForTesting();
    }
    ~EngineFixture() override {
        using Client = zv::network::newclass::HttpClient;
        if (Client::getLiveInstanceCount() > 0) Client::destroyInstance();
    }
};

}  // namespace testing_support
