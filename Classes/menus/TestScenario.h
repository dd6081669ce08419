#pragma once

#include "core/flow/Scenario.h"

namespace zv {

// The developer checks of the running game.
// It has no handlers yet: it only holds its place among the scenarios.
class TestScenario : public Scenario {
public:
    TestScenario();
};

}  // namespace zv
