#pragma once

#include "core/flow/Scenario.h"

namespace zv {

// The statistics screen's flow.
// It has no handlers yet: it only holds its place among the scenarios.
class StatScreenScenario : public Scenario {
public:
    StatScreenScenario();
};

}  // namespace zv
