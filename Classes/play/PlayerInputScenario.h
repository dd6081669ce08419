#pragma once

#include "core/flow/Scenario.h"

namespace zv {

// The player's answers and power-up presses during a question.
// It has no handlers yet: it only holds its place among the scenarios.
class PlayerInputScenario : public Scenario {
public:
    PlayerInputScenario();
};

}  // namespace zv
