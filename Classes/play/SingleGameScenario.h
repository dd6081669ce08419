#pragma once

#include "core/flow/Scenario.h"

namespace zv {

// A single game, from its setup to its result screen.
// It has no handlers yet: it only holds its place among the scenarios.
class SingleGameScenario : public Scenario {
public:
    SingleGameScenario();
};

}  // namespace zv
