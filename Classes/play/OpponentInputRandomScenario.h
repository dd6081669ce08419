#pragma once

#include "core/flow/Scenario.h"

namespace zv {

// The simulated opponent of a single or level-up game.
// It has no handlers yet: it only holds its place among the scenarios.
class OpponentInputRandomScenario : public Scenario {
public:
    OpponentInputRandomScenario();

    // Whether the simulated opponent may use power-ups; it may until told.
    void setUsePowerUps(bool use) { usePowerUps = use; }
    bool isUsingPowerUps() const { return usePowerUps; }

private:
    bool usePowerUps = true;
};

}  // namespace zv
