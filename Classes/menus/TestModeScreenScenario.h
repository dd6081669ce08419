#pragma once

#include "core/flow/Scenario.h"

namespace zv {

// The developer test-mode screen's flow.
// It has no handlers yet: it only holds its place among the scenarios.
class TestModeScreenScenario : public Scenario {
public:
    TestModeScreenScenario();
};

}  // namespace zv
