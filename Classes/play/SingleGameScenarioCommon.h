#pragma once

#include "play/PlayScenario.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace zv {

// What a single game and a level-up game share once the quiz and the
// opponent are known: the question screen dressed with both players, the
// quiz start, the copy-cat alert, the win/lose screen and the way on to the
// result screen, and the level-up request's tries check. The derived game
// subscribes after this base, so on a shared event the base's handler runs
// first. Main thread only.
class SingleGameScenarioCommon : public PlayScenario {
public:
    SingleGameScenarioCommon();

    // The wait before the next level-up attempt, as the player reads it.
    static std::string levelUpWaitMessage(int hoursLeft, int minutesLeft);

    static constexpr float kWinLoseSeconds = 4.0f;

protected:
    // For the models' callbacks, which may come after the scenario is gone:
    // `fn` runs only while it lives.
    Callback whileAlive(std::function<void()> fn) const {
        return [alive = std::weak_ptr<int>(life), fn = std::move(fn)](void*) {
            if (!alive.expired()) fn();
        };
    }

    // Expires with the scenario.
    std::weak_ptr<int> lifetime() const { return life; }

    // The outcome of the last quiz, written on every "quiz.ended".
    int32_t playerPoints = 0;
    int32_t opponentPoints = 0;
    bool won = false;
    bool tied = false;

private:
    std::shared_ptr<int> life = std::make_shared<int>(0);

    void onQuestionScreenBegun();
    void onQuizScreenShown();
    void onQuizEnded(const ApiObject& data);
    void onWinLoseScreenShown();
    void fillWinLoseScreen();
    void onLevelUpRequest();
};

}  // namespace zv
