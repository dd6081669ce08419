#pragma once

#include "core/flow/Scenario.h"

namespace zv {

// The user-name step of sign-up.
// It has no handlers yet: it only holds its place among the scenarios.
class SignUp2ScreenScenario : public Scenario {
public:
    SignUp2ScreenScenario();
};

}  // namespace zv
