#pragma once

#include "core/flow/Scenario.h"

namespace zv {

// One round of a game with a friend.
// It has no handlers yet: it only holds its place among the scenarios.
class PlayWithFriendOneRoundScenario : public Scenario {
public:
    PlayWithFriendOneRoundScenario();
};

}  // namespace zv
