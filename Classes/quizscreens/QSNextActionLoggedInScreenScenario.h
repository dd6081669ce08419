#pragma once

#include "core/flow/Scenario.h"

#include <functional>
#include <memory>

namespace zv {

// What the next-action screen's buttons lead to: home, a new single or
// level-up game, the play-a-friend screen, a rematch with the same friend,
// and the review request: a player who enjoys the game is asked to rate it
// in the store, one who does not is asked for feedback. Each answer is
// counted in analytics; the rating answers also go to the server. Standing
// for the whole run; it subscribes to nothing.
class QSNextActionLoggedInScreenScenario : public Scenario {
public:
    QSNextActionLoggedInScreenScenario();

    // The two native dialogs of the review request.
    void showRatingDialog();
    void showFeedbackDialog();

private:
    // The controller and the dialogs keep these after the scenario may be
    // gone (tests build it more than once): `fn` runs only while it lives.
    Callback whileAlive(std::function<void()> fn) const;

    std::shared_ptr<int> life = std::make_shared<int>(0);
};

}  // namespace zv
