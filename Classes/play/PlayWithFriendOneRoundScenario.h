#pragma once

#include "play/PlayWithFriendScenario.h"

namespace zv {

// The game with a friend as it is built: on the way from the question
// screen to the win/lose screen it shows the round's own verdict and
// picture, and after 2 s hands the player on to the round's results.
class PlayWithFriendOneRoundScenario : public PlayWithFriendScenario {
public:
    PlayWithFriendOneRoundScenario();

    static constexpr float kHandOffSeconds = 2.0f;
    static constexpr const char* kHandOffTimer = "detectTransitionEnd_QSQuestionScreenState_QSWinLoseScreenState_3";

private:
    void onRoundWinLoseShown();
};

}  // namespace zv
