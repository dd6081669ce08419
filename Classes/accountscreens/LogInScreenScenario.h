#pragma once

#include "core/flow/Scenario.h"

namespace zv {

// The log-in screen's flow.
// It has no handlers yet: it only holds its place among the scenarios.
class LogInScreenScenario : public Scenario {
public:
    LogInScreenScenario();
};

}  // namespace zv
