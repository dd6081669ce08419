#pragma once

#include "game/logic/QuizLogic.h"
#include "game/quiz/AnswerComboGenerator.h"
#include "play/PlayScenario.h"

namespace zv {

// Plays the current quiz as its first ten questions: makes each one
// current, has it choose its shown answers, announces its start, adds up
// the points the question flow reports, shows them on the score labels and
// ends with "quiz.ended" {"playerPoints", "opponentPoints"}. A quiz of fewer
// questions plays all it has. Built once for the whole run.
class QuizScenario : public PlayScenario {
public:
    static constexpr int kQuestionsPerQuiz = 10;

    QuizScenario();

private:
    void onInvokeQuizStart();
    void switchQuestion();
    void startQuestion();
    void addPoints(int playerPoints, int opponentPoints);
    void onQuestionEnded();
    void sendEndQuizEvent();

    int questionIndex = 0;
    QuizLogic quizLogic{kQuestionsPerQuiz};
    AnswerComboGenerator comboGenerator;
};

}  // namespace zv
