#pragma once

#include "core/flow/Scenario.h"

namespace zv {

// One question on screen: its timers, hourglass and ticking sound.
// It has no handlers yet: it only holds its place among the scenarios.
class QuestionScenario : public Scenario {
public:
    QuestionScenario();
};

}  // namespace zv
