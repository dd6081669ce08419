#pragma once

#include "play/PlayScenario.h"

#include <functional>
#include <string>
#include <vector>

namespace zv {

// The simulated opponent of single and level-up games: for every question
// it picks its answer (the right one or the hardest wrong one), when it
// gives it, and whether it plays a power-up, and publishes them from its
// timers "answerTimer" and "powerUpTimer". One instance per game.
class OpponentInputRandomScenario : public PlayScenario {
public:
    using RightPercentSource = std::function<int()>;

    OpponentInputRandomScenario();

    void setUsePowerUps(bool use) { usePowerUps = use; }
    bool isUsingPowerUps() const { return usePowerUps; }
    // Where the opponent's share of right answers comes from (empty: the
    // single game's).
    void setRightPercentSource(RightPercentSource source) { rightPercent = std::move(source); }

private:
    void planQuiz();
    void planQuestion(const Event& event);
    void replanAfterPlayer(const Event& event);
    void answerNow();
    void stopTimers();

    void definePowerUp();
    void defineAnswer(double probability);
    void scheduleAnswer(float seconds, int offsetMs);
    void schedulePowerUp(float seconds, int offsetMs);
    bool isAnsweringPowerUp() const;

    bool usePowerUps = true;
    int doubleDownQuestionIndex = -1;
    int remove2QuestionIndex = -1;
    int copyCatQuestionIndex = -1;
    double rightAnswerProbability = 0;
    ApiObject questionData;
    std::string powerUpType;
    ApiObject answerData;
    ApiObject powerUpData;
    bool isAnswered = false;
    bool hasQuestion = false;
    // The quiz's first question was planned since the last "quiz.ended",
    // which then also made the quiz's plan.
    bool firstQuestionStarted = false;
    std::vector<double> delayProbabilities;
    std::vector<double> delayBounds;
    RightPercentSource rightPercent;
};

}  // namespace zv
