#pragma once

#include "core/flow/Scenario.h"

namespace zv {

// The next-action screen a registered player sees after a quiz.
// It has no handlers yet: it only holds its place among the scenarios.
class QSNextActionLoggedInScreenScenario : public Scenario {
public:
    QSNextActionLoggedInScreenScenario();
};

}  // namespace zv
