#pragma once

#include "core/flow/Scenario.h"

namespace zv {

// The soft log-in prompt's flow.
// It has no handlers yet: it only holds its place among the scenarios.
class LoginSoftScreenScenario : public Scenario {
public:
    LoginSoftScreenScenario();
};

}  // namespace zv
