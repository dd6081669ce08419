#pragma once

#include "core/flow/Scenario.h"

namespace zv {

// The e-mail sign-up screen's flow.
// It has no handlers yet: it only holds its place among the scenarios.
class SignUpScreenScenario : public Scenario {
public:
    SignUpScreenScenario();
};

}  // namespace zv
