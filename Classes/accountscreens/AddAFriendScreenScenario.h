#pragma once

#include "core/flow/Scenario.h"

namespace zv {

// The add-a-friend screen's flow.
// It has no handlers yet: it only holds its place among the scenarios.
class AddAFriendScreenScenario : public Scenario {
public:
    AddAFriendScreenScenario();
};

}  // namespace zv
