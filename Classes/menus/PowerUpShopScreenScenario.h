#pragma once

#include "core/flow/Scenario.h"

namespace zv {

// The power-up shop's flow.
// It has no handlers yet: it only holds its place among the scenarios.
class PowerUpShopScreenScenario : public Scenario {
public:
    PowerUpShopScreenScenario();
};

}  // namespace zv
