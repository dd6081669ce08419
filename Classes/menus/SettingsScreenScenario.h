#pragma once

#include "core/flow/Scenario.h"

namespace zv {

// The settings screen's flow.
// It has no handlers yet: it only holds its place among the scenarios.
class SettingsScreenScenario : public Scenario {
public:
    SettingsScreenScenario();
};

}  // namespace zv
