#pragma once

#include "core/flow/Scenario.h"

#include <memory>

namespace zv {

// The result screen of a round with a friend: fills it with both players as
// the screen comes, shows the current friend game's results once it is
// there, then "Play Again" and the bottom menu. "Play Again" publishes
// "play.with.friend.again", which this scenario answers with a new game
// against the same friend. Standing for the whole run.
class ResultWithFriendScreenScenario : public Scenario {
public:
    ResultWithFriendScreenScenario();

private:
    // A new game with the same friend.
    void rematch();
    void onScreenBegun();
    void onScreenShown();

    std::shared_ptr<bool> lifetime = std::make_shared<bool>(true);
};

}  // namespace zv
