#pragma once

#include "core/flow/Scenario.h"

namespace zv {

// The hard log-in prompt's flow.
// It has no handlers yet: it only holds its place among the scenarios.
class LoginHardScreenScenario : public Scenario {
public:
    LoginHardScreenScenario();
};

}  // namespace zv
