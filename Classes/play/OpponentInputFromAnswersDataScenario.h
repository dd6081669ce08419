#pragma once

#include "play/PlayScenario.h"

#include <string>
#include <vector>

namespace zv {

// The friend's side of a continued friend game: replays the friend's
// recorded answers at their recorded moments and requests the recorded
// power-ups when each question has started. Once the player has answered,
// the recorded answer follows 0.5 s later, keeping its recorded time for
// the points. One instance per continued friend game.
class OpponentInputFromAnswersDataScenario : public PlayScenario {
public:
    struct RecordedAnswer {
        std::string idAnswer;  // empty: the friend gave no answer
        int time = 0;          // ms from the question's start
        std::string powerUp;   // "Remove2", "CopyCat", "DoubleDown" or empty
        int powerUpTime = 0;   // ms from the question's start
    };

    OpponentInputFromAnswersDataScenario();

    // Replaces the recorded answers by the elements of `answers`, a JSON array.
    void fillAnswers(const ApiObject& answers);
    const std::vector<RecordedAnswer>& getRecordedAnswers() const { return recordedAnswers; }

private:
    void onQuestionStart(const Event& event);
    void onQuestionStarted();
    void onPlayerAnswered();
    void stopTimers();
    // The recorded record of the running question; null outside the list.
    const RecordedAnswer* recordOfQuestion() const;

    std::vector<RecordedAnswer> recordedAnswers;
    bool hasRecordedAnswer = false;
    bool copyCatPlanned = false;
    bool isAnswered = false;
    ApiObject questionData;
    ApiObject answerData;
};

}  // namespace zv
