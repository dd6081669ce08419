#pragma once

#include "game/logic/QuestionLogic.h"
#include "play/PlayScenario.h"

#include <cstdint>
#include <memory>

namespace zv {

class AudioController;

// The life of one question: keeps the question rules of the game's kind
// (two players live, or one player alone), starts the question on
// "question.start", runs the question timers, feeds answers, giving up,
// the time-out and power-ups into the rules, turns each of their outcomes
// into an event, draws the answer lines, computes the points, shows the
// result for the result time and publishes "question.ended". Its display
// handlers turn the question's display events into question-screen calls
// and sounds. Built once for the whole run.
class QuestionScenario : public PlayScenario {
public:
    QuestionScenario();

    // Replaces the application's sound player (null: the application's).
    void setAudio(AudioController* player) { audioOverride = player; }

private:
    void switchToTwoPlayerLogic();
    void switchToOnePlayerLogic();
    void reinitQuestionLogic();
    void bindOutcome(void (QuestionLogic::*setter)(Callback), const char* eventName);
    void subscribeOutcomeReactions();
    void subscribeDisplay();
    void readDurations();
    void onQuestionStart(const Event& event);
    void onTimeout();
    void stopTimers();
    void endQuestion();
    void showOpponentAnswerLine();
    void showResult();
    bool isRightAnswer(int buttonIndex);
    // Null without an application.
    AudioController* audio();
    // The effect's id; 0 when nothing plays.
    unsigned int playSound(int index);

    std::shared_ptr<QuestionLogic> questionLogic;
    int questionIndex = 0;
    int playerButtonIndex = 0;
    int opponentButtonIndex = 0;
    bool copyCatUsed = false;
    unsigned int tickingSoundId = 0;
    float questionTime = 0;
    float halfTime = 0;
    float almostTime = 0;
    float tickingTime = 0;
    float resultTime = 0;
    AudioController* audioOverride = nullptr;
    // Expires with the scenario: what the screen calls back later checks it.
    std::shared_ptr<char> lifeToken = std::make_shared<char>(0);
};

}  // namespace zv
