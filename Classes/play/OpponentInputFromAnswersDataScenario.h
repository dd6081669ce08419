#pragma once

#include "core/flow/Scenario.h"

namespace zv {

// The opponent that replays a friend's recorded answers.
// It has no handlers yet: it only holds its place among the scenarios.
class OpponentInputFromAnswersDataScenario : public Scenario {
public:
    OpponentInputFromAnswersDataScenario();
};

}  // namespace zv
