#pragma once

#include "core/flow/Scenario.h"

namespace zv {

// The play-a-friend screen's flow.
// It has no handlers yet: it only holds its place among the scenarios.
class PlayAFriendScreenScenario : public Scenario {
public:
    PlayAFriendScreenScenario();
};

}  // namespace zv
