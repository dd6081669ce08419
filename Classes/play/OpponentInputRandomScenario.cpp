/*
 * Plans the opponent's moves ahead and lets timers carry them out. The quiz plan fixes the share
 * of right answers and which questions get a power-up; each question start then prepares the
 * answer and power-up data and schedules them. When the player answers first, the remaining moves
 * are planned again within the time left. The data objects are filled before their timers start,
 * as the timer callbacks send whatever these hold when they fire. Question end stops both timers,
 * so a plan does not reach into the next question.
 */
#include "play/OpponentInputRandomScenario.h"

#include "core/Lib.h"
#include "game/models/ModelsCtrl.h"
#include "core/config/Config.h"
#include "core/log/ZVLog.h"
#include "game/quiz/QuestionModel.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace zv {
namespace {

const char* const kAnswerTimer = "answerTimer";
const char* const kPowerUpTimer = "powerUpTimer";

// One of `indices` other than every value of `taken`, drawn again while it
// is one of them; -1 when no such index exists.
int drawOther(const std::vector<int>& indices, const std::vector<int>& taken) {
    auto isTaken = [&taken](int index) { return std::find(taken.begin(), taken.end(), index) != taken.end(); };
    // Guarantees that the loop below can end. It also covers an empty list, for which all_of is
    // true, so no draw is made from a range ending at -1.
    if (std::all_of(indices.begin(), indices.end(), isTaken)) return -1;
    const int last = static_cast<int>(indices.size()) - 1;
    int index = indices[Lib::randInt(0, last)];
    while (isTaken(index)) index = indices[Lib::randInt(0, last)];
    return index;
}

}  // namespace

OpponentInputRandomScenario::OpponentInputRandomScenario()
    : delayProbabilities{0.96, 0.5, 0.15, 0.1}, delayBounds{16, 12, 5, 3} {
    // Once the first question is planned, a quiz.start that arrives late must not redraw the
    // power-up questions in mid-quiz.
    on("quiz.start", [this](const Event&) {
        if (!firstQuestionStarted) planQuiz();
    });
    on("question.start", [this](const Event& event) { planQuestion(event); });
    on("question.player_answered", [this](const Event& event) { replanAfterPlayer(event); });
    on("opponent.powerup.copy_cat.request.player_is_already_copy_cating", [this](const Event&) { answerNow(); });
    // Nothing planned for a question may land after its end.
    on("question.show_result", [this](const Event&) { stopTimers(); });
    on("quiz.ended", [this](const Event&) { firstQuestionStarted = false; });
}

void OpponentInputRandomScenario::stopTimers() {
    stopTimer(kAnswerTimer);
    stopTimer(kPowerUpTimer);
}

void OpponentInputRandomScenario::planQuiz() {
    const int percent = rightPercent ? rightPercent() : models()->singleGame.getOpponentRightPercent();
    // A percentage of 70 becomes 0.7, which defineAnswer compares with a random fraction.
    rightAnswerProbability = percent * 0.01;
    if (!usePowerUps) return;
    std::vector<int> hardest;
    std::vector<int> easiest;
    models()->quiz.getHardestQuestionsIndices(4, hardest);
    models()->quiz.getEasiestQuestionsIndices(3, easiest);
    // A power-up that fails its roll below keeps -1 and so matches no question index.
    doubleDownQuestionIndex = remove2QuestionIndex = copyCatQuestionIndex = -1;
    if (Lib::randFloat() < 0.85f && !easiest.empty())
        doubleDownQuestionIndex = easiest[Lib::randInt(0, static_cast<int>(easiest.size()) - 1)];
    // The draws build on each other so that no question gets two power-ups: with hardest 7, 3, 5,
    // 1, double-down on 3 and copy-cat on 7, remove2 can only take 5 or 1. A -1 among the taken
    // values excludes nothing.
    if (Lib::randFloat() < 0.6f) copyCatQuestionIndex = drawOther(hardest, {doubleDownQuestionIndex});
    if (Lib::randFloat() < 0.95f)
        remove2QuestionIndex = drawOther(hardest, {doubleDownQuestionIndex, copyCatQuestionIndex});
}

// These two are played ahead of the opponent's own answer, so the answer's delay limits theirs and
// its chance of being right rises to 0.95. CopyCat is scheduled separately.
bool OpponentInputRandomScenario::isAnsweringPowerUp() const {
    return powerUpType == "Remove2" || powerUpType == "DoubleDown";
}

void OpponentInputRandomScenario::planQuestion(const Event& event) {
    stopTimers();
    questionData = event.getData();
    hasQuestion = true;
    isAnswered = false;
    // A missing questionIndex reads as 0 and is therefore planned as a first question too.
    if (intOf(questionData, "questionIndex") == 0) {
        planQuiz();
        firstQuestionStarted = true;
    }
    if (!currentQuestion()) {
        ZV_LOG("--- no question on screen to answer");
        // Keeps replanAfterPlayer and answerNow from sending data left from an earlier question.
        // The steps below also use the question without checking it again.
        hasQuestion = false;
        return;
    }
    definePowerUp();
    defineAnswer(isAnsweringPowerUp() ? 0.95 : rightAnswerProbability);
    // Nothing of the plan is logged: it may never be carried out (a copy-cat
    // question, a time-out before the delay, an answer that overtakes the
    // double-down), and the server counts whatever the log holds. The quiz
    // log takes the answer and the power-up when they are given.
    const double delay = Lib::getRandomWithProbabilities(delayProbabilities, delayBounds, -1);
    // Without a positive delay no answer is scheduled, and the opponent stays silent unless the
    // player's answer triggers a new plan.
    if (delay > 0) {
        if (isAnsweringPowerUp()) schedulePowerUp(Lib::randFloat(0, static_cast<float>(delay - 0.1)), 0);
        scheduleAnswer(static_cast<float>(delay), 0);
    } else if (isAnsweringPowerUp()) {
        schedulePowerUp(0, 0);
    }
    if (powerUpType == "CopyCat") {
        const double copyDelay = Lib::getRandomWithProbabilities(delayProbabilities, delayBounds, -1);
        schedulePowerUp(static_cast<float>(copyDelay), 0);
        // The copy-cat request takes the place of the answer planned above, which must not fire as
        // well.
        stopTimer(kAnswerTimer);
    }
}

void OpponentInputRandomScenario::definePowerUp() {
    powerUpType.clear();
    powerUpData = ApiObject();
    if (!usePowerUps) return;
    const int index = intOf(questionData, "questionIndex");
    if (index == doubleDownQuestionIndex) {
        powerUpType = "DoubleDown";
    } else if (index == remove2QuestionIndex) {
        powerUpType = "Remove2";
    } else if (index == copyCatQuestionIndex) {
        powerUpType = "CopyCat";
    }
    if (powerUpType.empty()) return;
    powerUpData["idQuestion"] = currentQuestion()->getId();
    powerUpData["type"] = powerUpType;
}

void OpponentInputRandomScenario::defineAnswer(double probability) {
    QuestionModel* question = currentQuestion();
    const int button =
        Lib::randFloat() < probability ? question->getRightAnswerIndex() : question->getHardestWrongAnswerIndex();
    // The fresh object has no timestamp yet; scheduleAnswer or answerNow adds it before sending.
    answerData = ApiObject();
    answerData["idAnswer"] = question->getIdAnswer(button);
    answerData["buttonIndex"] = button;
}

void OpponentInputRandomScenario::scheduleAnswer(float seconds, int offsetMs) {
    const float delay = std::max(seconds, 0.5f);
    // The stamp counts from the question's start, not from now. With a start of 1000000, a delay
    // of 2.5 and no offset it is 1002500; after a player's answer at 1004000 the offset is 4000,
    // and a delay of 2 gives 1006000, since the timer only begins then.
    answerData["timestamp"] = static_cast<unsigned long long>(timestampOf(questionData) +
                                                             static_cast<int64_t>(delay * 1000) + offsetMs);
    startTimer(
        [this](float) {
            isAnswered = true;
            sendEvent("question.opponent_answered", answerData);
        },
        delay, kAnswerTimer);
}

void OpponentInputRandomScenario::schedulePowerUp(float seconds, int offsetMs) {
    const float delay = std::max(seconds, 0.5f);
    powerUpData["timestamp"] = static_cast<unsigned long long>(timestampOf(questionData) +
                                                              static_cast<int64_t>(delay * 1000) + offsetMs);
    startTimer([this](float) { sendEvent("opponent.powerup.request", powerUpData); }, delay, kPowerUpTimer);
}

void OpponentInputRandomScenario::replanAfterPlayer(const Event& event) {
    // Returning before stopTimers leaves a copy-cat request running, and an answer already given
    // is not repeated.
    if (!hasQuestion || isAnswered || powerUpType == "CopyCat") return;
    stopTimers();
    const int64_t start = static_cast<int64_t>(timestampOf(questionData));
    const int64_t now = static_cast<int64_t>(Lib::getTimestampInMillis());
    const int64_t remaining =
        start + static_cast<int64_t>(Config::getInstance()->questionTime * 1000) - now;
    int window = 3;
    if (remaining <= 3000) {
        // The shortest delay is half a second, so with less time left a scheduled answer would
        // come after the question's time.
        if (remaining < 500) {
            answerNow();
            return;
        }
        window = static_cast<int>((remaining - 500) / 1000);
    }
    // With more than 3 s left the delay is at most 2.1 s. With 2700 ms left the window is 2, so
    // the answer comes within 1.4 s.
    const float delay = Lib::randFloat(0, static_cast<float>(window)) * 0.7f;
    const int offset = static_cast<int>(static_cast<int64_t>(timestampOf(event.getData())) - start);
    scheduleAnswer(delay, offset);
    if (!powerUpType.empty()) schedulePowerUp(Lib::randFloat(0, delay - 0.1f), offset);
}

void OpponentInputRandomScenario::answerNow() {
    if (!hasQuestion) return;
    isAnswered = true;
    // Sent at once, so the stamp is the clock's time rather than the planned one; the answer is
    // still the one chosen at the question's start.
    answerData["timestamp"] = static_cast<unsigned long long>(Lib::getTimestampInMillis());
    sendEvent("question.opponent_answered", answerData);
}

}  // namespace zv
