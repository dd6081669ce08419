#pragma once

#include "core/flow/Scenario.h"

namespace zv {

// A level-up game, from its setup to its result screen.
// It has no handlers yet: it only holds its place among the scenarios.
class SingleGameLevelUpScenario : public Scenario {
public:
    SingleGameLevelUpScenario();
};

}  // namespace zv
