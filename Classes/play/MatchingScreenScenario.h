#pragma once

#include "core/flow/Scenario.h"

namespace zv {

// The opponent-matching screen: the wheel of candidates and the slow-loading warning.
// It has no handlers yet: it only holds its place among the scenarios.
class MatchingScreenScenario : public Scenario {
public:
    MatchingScreenScenario();
};

}  // namespace zv
