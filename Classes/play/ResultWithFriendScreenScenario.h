#pragma once

#include "core/flow/Scenario.h"

namespace zv {

// The result screen of a round with a friend.
// It has no handlers yet: it only holds its place among the scenarios.
class ResultWithFriendScreenScenario : public Scenario {
public:
    ResultWithFriendScreenScenario();
};

}  // namespace zv
