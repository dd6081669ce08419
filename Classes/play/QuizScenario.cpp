/*
 * Leads the quiz from question to question by sending itself events. quiz.start resets the count,
 * each switch loads a question and prepares its answers, quiz.question_inited starts it, and
 * question.ended either switches to the next or ends the quiz with the totals. quizLogic decides
 * whether another question follows and holds the points, while questionIndex says which one to
 * load, so the two have to advance in step.
 */
#include "play/QuizScenario.h"

#include "core/Lib.h"
#include "game/models/ModelsCtrl.h"
#include "core/log/ZVLog.h"
#include "quizscreens/QSQuestionScreenCtrl.h"

#include <algorithm>
#include <string>

namespace zv {

QuizScenario::QuizScenario() {
    comboGenerator.setIndex(2);
    on("quiz.start", [this](const Event&) { onInvokeQuizStart(); });
    on("quiz.switch_first_question", [this](const Event&) { switchQuestion(); });
    on("quiz.switch_next_question", [this](const Event&) { switchQuestion(); });
    on("quiz.question_inited", [this](const Event&) { startQuestion(); });
    on("question.calc_result", [this](const Event& event) {
        const ApiObject points = event.getData();
        const int player = intOf(points, "playerPoints");
        const int opponent = intOf(points, "opponentPoints");
        runOnMainThread([this, player, opponent] { addPoints(player, opponent); });
    });
    on("question.ended", [this](const Event&) { onQuestionEnded(); });
    on("question.player_answered", [this](const Event& event) {
        QuestionModel* question = currentQuestion();
        if (!question) return;
        comboGenerator.reportAnswerWasRight(intOf(event.getData(), "buttonIndex") == question->getRightAnswerIndex());
    });
}

void QuizScenario::onInvokeQuizStart() {
    questionIndex = 0;
    const int available = models()->quiz.getQuestionsCount();
    if (available < kQuestionsPerQuiz) ZV_LOG("--- quiz %s has %d questions", models()->quiz.getId().c_str(), available);
    // A quiz with fewer questions than kQuestionsPerQuiz is played at its own length: with 3
    // available and a larger limit, the logic is built for 3.
    quizLogic = QuizLogic(std::min(available, kQuestionsPerQuiz));
    quizLogic.reset();
    if (quizLogic.startNextQuestion()) {
        sendEvent("quiz.switch_first_question");
    } else {
        sendEndQuizEvent();
    }
}

void QuizScenario::switchQuestion() {
    std::shared_ptr<QuestionModel> question = models()->quiz.getQuestion(questionIndex);
    // Set even when null, so the former question does not stay current; the chain then stops,
    // because quiz.question_inited is not sent.
    models()->setCurrentQuestion(question);
    if (!question) {
        ZV_LOG("--- no question %d in the quiz", questionIndex);
        return;
    }
    question->calcAnswers(comboGenerator.getHrEwCombo());
    sendEvent("quiz.question_inited");
}

void QuizScenario::startQuestion() {
    QuestionModel* question = currentQuestion();
    if (!question) return;
    ApiObject record = question->getData();
    record["questionIndex"] = questionIndex;
    record["timestamp"] = static_cast<unsigned long long>(Lib::getTimestampInMillis());
    if (QSQuestionScreenCtrl* screen = questionScreen()) screen->showQuestionActiveMarker(questionIndex);
    sendEvent("question.start", record);
    sendEvent("question.started");
    // Moves on after the events, so the record and the marker carry this question's index: the
    // first goes out as 0, and the next switch loads 1.
    questionIndex += 1;
}

// The gain shows first and the total a second later: 10 points on a total of 30 show "+10", then
// "40". A side with 0 points keeps its label. The screen is looked up again when the timer fires,
// as it may have closed by then.
void QuizScenario::addPoints(int playerPoints, int opponentPoints) {
    quizLogic.addPlayersPoints(playerPoints, opponentPoints);
    QSQuestionScreenCtrl* screen = questionScreen();
    if (screen && playerPoints > 0) screen->setLeftPlayerScore("+" + std::to_string(playerPoints));
    if (screen && opponentPoints > 0) screen->setRightPlayerScore("+" + std::to_string(opponentPoints));
    startTimer(
        [this, playerPoints, opponentPoints](float) {
            int player = 0;
            int opponent = 0;
            quizLogic.getPlayersPoints(player, opponent);
            QSQuestionScreenCtrl* labels = questionScreen();
            if (!labels) return;
            if (playerPoints != 0) labels->showLeftPlayerScore(std::to_string(player));
            if (opponentPoints != 0) labels->showRightPlayerScore(std::to_string(opponent));
        },
        1.0f, "questionScoreTimer");
}

void QuizScenario::onQuestionEnded() {
    if (quizLogic.startNextQuestion()) {
        sendEvent("quiz.switch_next_question");
    } else {
        sendEndQuizEvent();
    }
}

void QuizScenario::sendEndQuizEvent() {
    int player = 0;
    int opponent = 0;
    quizLogic.getPlayersPoints(player, opponent);
    ApiObject totals;
    totals["playerPoints"] = player;
    totals["opponentPoints"] = opponent;
    sendEvent("quiz.ended", totals);
}

}  // namespace zv
