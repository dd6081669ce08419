#pragma once

#include "core/flow/Scenario.h"

namespace zv {

// The FAQ screen's flow.
// It has no handlers yet: it only holds its place among the scenarios.
class FAQScreenScenario : public Scenario {
public:
    FAQScreenScenario();
};

}  // namespace zv
