#include "play/OpponentInputFromAnswersDataScenario.h"

#include "core/log/ZVLog.h"
#include "game/quiz/QuestionModel.h"

#include <algorithm>
#include <memory>

namespace zv {
namespace {

const char* const kAnswerTimer = "OpponentInputFromAnswersDataScenario::answerTimer";
const char* const kFastAnswerTimer = "OpponentInputFromAnswersDataScenario::fastAnswerTimer";

}  // namespace

OpponentInputFromAnswersDataScenario::OpponentInputFromAnswersDataScenario() {
    on("quiz.init.with_friend", [this](const Event& event) {
        const ApiObject& data = event.getData();
        if (!data.isKeySet("opponentAnswers")) {
            ZV_LOG("--- quiz.init.with_friend without opponentAnswers");
            recordedAnswers.clear();
            return;
        }
        fillAnswers(ApiObject(data["opponentAnswers"]));
    });
    on("question.start", [this](const Event& event) { onQuestionStart(event); });
    on("question.started", [this](const Event&) { onQuestionStarted(); });
    on("question.player_answered", [this](const Event&) { onPlayerAnswered(); });
    // A copy-cat may have answered for the friend: its recorded answer then stays unsaid.
    on("question.opponent_answered", [this](const Event&) { isAnswered = true; });
    // Nothing recorded for a question may land after its end.
    on("question.show_result", [this](const Event&) { stopTimers(); });
}

void OpponentInputFromAnswersDataScenario::fillAnswers(const ApiObject& answers) {
    recordedAnswers.clear();
    if (!answers.isArray()) {
        ZV_LOG("--- recorded answers are not a list: none replayed");
        return;
    }
    for (int i = 0; i < answers.size(); ++i) {
        const ApiObject entry(answers[i]);
        RecordedAnswer record;
        record.idAnswer = stringOf(entry, "idAnswer");
        record.time = intOf(entry, "time");
        record.powerUp = stringOf(entry, "powerUp");
        record.powerUpTime = intOf(entry, "powerUpTime");
        recordedAnswers.push_back(record);
    }
}

void OpponentInputFromAnswersDataScenario::stopTimers() {
    stopTimer(kAnswerTimer);
    stopTimer(kFastAnswerTimer);
}

const OpponentInputFromAnswersDataScenario::RecordedAnswer*
OpponentInputFromAnswersDataScenario::recordOfQuestion() const {
    const int index = intOf(questionData, "questionIndex");
    if (index < 0 || index >= static_cast<int>(recordedAnswers.size())) return nullptr;
    return &recordedAnswers[index];
}

void OpponentInputFromAnswersDataScenario::onQuestionStart(const Event& event) {
    stopTimers();
    copyCatPlanned = false;
    isAnswered = false;
    hasRecordedAnswer = false;
    questionData = event.getData();
    const RecordedAnswer* record = recordOfQuestion();
    if (!record || record->idAnswer.empty()) return;
    // Looked up without adding anything to the question's record.
    const ApiObject& question = questionData;
    const bool shown = question.isKeySet("answers") && question["answers"].isKeySet("idAnswerToButtonIndex") &&
                       question["answers"]["idAnswerToButtonIndex"].isKeySet(record->idAnswer);
    if (!shown) {
        ZV_LOG("--- recorded answer %s is not shown on question %d: no recorded answer", record->idAnswer.c_str(),
               intOf(questionData, "questionIndex"));
        return;
    }
    hasRecordedAnswer = true;
    answerData = ApiObject();
    answerData["idAnswer"] = record->idAnswer;
    answerData["buttonIndex"] = question["answers"]["idAnswerToButtonIndex"][record->idAnswer].getInt();
    answerData["timestamp"] = static_cast<unsigned long long>(timestampOf(questionData) + record->time);
    startTimer(
        [this](float) {
            if (isAnswered) return;
            isAnswered = true;
            sendEvent("question.opponent_answered", answerData);
        },
        std::max(record->time, 0) / 1000.0f, kAnswerTimer);
}

void OpponentInputFromAnswersDataScenario::onQuestionStarted() {
    const RecordedAnswer* record = recordOfQuestion();
    if (!record || record->powerUp.empty()) return;
    copyCatPlanned = record->powerUp == "CopyCat";
    ApiObject request;
    QuestionModel* question = currentQuestion();
    request["idQuestion"] = question ? question->getId() : std::string();
    request["type"] = record->powerUp;
    request["timestamp"] = static_cast<unsigned long long>(timestampOf(questionData) + record->powerUpTime);
    sendEvent("opponent.powerup.request", request);
}

void OpponentInputFromAnswersDataScenario::onPlayerAnswered() {
    if (copyCatPlanned || isAnswered || !questionData.isKeySet("questionIndex")) return;
    stopTimer(kAnswerTimer);
    startTimer(
        [this](float) {
            if (hasRecordedAnswer) {
                isAnswered = true;
                sendEvent("question.opponent_answered", answerData);
            } else {
                sendEvent("question.opponent_no_answer");
            }
        },
        0.5f, kFastAnswerTimer);
}

}  // namespace zv
