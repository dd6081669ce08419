#pragma once

#include "core/flow/Scenario.h"

namespace zv {

// The power-ups the player uses during a quiz.
// It has no handlers yet: it only holds its place among the scenarios.
class PowerUpsScenario : public Scenario {
public:
    PowerUpsScenario();
};

}  // namespace zv
