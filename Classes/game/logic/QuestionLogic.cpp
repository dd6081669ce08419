/*
 * Runs one two-sided question as a small state machine and scores it. startQuestion clears the
 * previous round and opens the question; the first answer leaves it running, and the second one or
 * a time-out closes it. An answer or time-out that arrives while no question runs, or a side's
 * repeated answer, changes nothing and goes to onStateError_. Points are worked out from the
 * stored times and flags.
 */
#include "game/logic/QuestionLogic.h"

#include "core/config/Config.h"

#include <cmath>

namespace zv {

void QuestionLogic::fire(const Callback& callback) {
    Callback call = callback;
    call(nullptr);
}

bool QuestionLogic::startQuestion(uint64_t startTime) {
    if (state_ == kRunning) return false;
    state_ = kRunning;
    playerAnswered_ = opponentAnswered_ = false;
    playerWasRight_ = opponentWasRight_ = false;
    // Double-downs are wiped here too, so one counts only if it comes after the start.
    playerDoubleDown_ = opponentDoubleDown_ = false;
    playerAnswerTime_ = opponentAnswerTime_ = 0;
    questionStartTime_ = startTime;
    return true;
}

void QuestionLogic::onPlayerAnswered(uint64_t answerTime, bool right) {
    if (state_ != kRunning || playerAnswered_) return fire(onStateError_);
    playerWasRight_ = right;
    playerAnswered_ = true;
    playerAnswerTime_ = answerTime;
    if (opponentAnswered_) {
        state_ = kEndedByAnswers;
        fire(onQuestionEndedByPlayerAnswer_);
    } else {
        fire(onPlayerAnsweredOpponentNot_);
    }
}

void QuestionLogic::onOpponentAnswered(uint64_t answerTime, bool right) {
    if (state_ != kRunning || opponentAnswered_) return fire(onStateError_);
    opponentWasRight_ = right;
    opponentAnswered_ = true;
    opponentAnswerTime_ = answerTime;
    if (playerAnswered_) {
        state_ = kEndedByAnswers;
        fire(onQuestionEndedByOpponentAnswer_);
    } else {
        fire(onOpponentAnsweredPlayerNot_);
    }
}

// The opponent stays marked as not answered: the question closes here only if the player's answer
// is already in.
void QuestionLogic::onOpponentNoAnswer() {
    if (state_ != kRunning || opponentAnswered_) return fire(onStateError_);
    opponentWasRight_ = false;
    opponentAnswerTime_ = 0;
    if (playerAnswered_) {
        state_ = kEndedByAnswers;
        fire(onQuestionEndedByOpponentNoAnswer_);
    } else {
        fire(onOpponentNoAnswerPlayerNot_);
    }
}

void QuestionLogic::onQuestionTimeout() {
    if (state_ != kRunning) return fire(onStateError_);
    state_ = kEndedByTimeout;
    // Each callback is named after the side whose answer was missing, so an answer from the player
    // leads to the opponent's one.
    if (playerAnswered_)
        fire(onQuestionTimeoutOnOpponentAnswer_);
    else if (opponentAnswered_)
        fire(onQuestionTimeoutOnPlayerAnswer_);
    else
        fire(onQuestionTimeoutBothNotAnswered_);
}

void QuestionLogic::onPlayerDoubleDown() { playerDoubleDown_ = true; }

void QuestionLogic::onPlayerCopyCat() {}

void QuestionLogic::onOpponentDoubleDown() { opponentDoubleDown_ = true; }

// Example with T = 10000 and t = 6000: a is 23.75, b is -14.25, their sum 9.5 rounds up to 10,
// giving 81 points.
int QuestionLogic::pointsForAnswerTime(int32_t t, int T) {
    if (t < 0) return 71;
    if (t <= 2000) return 90;
    // With T of 2000 or less, this return and the two above catch every t, so the division by T -
    // 2000 never meets zero.
    if (t > T) return 71;
    const double a = static_cast<double>(T) * 19.0 / static_cast<double>(T - 2000);
    const double b = 19.0 / static_cast<double>(2000 - T) * static_cast<double>(t);
    return 71 + static_cast<int>(std::ceil(a + b));
}

void QuestionLogic::calcPlayersPoints(int& player, int& opponent) const {
    // The question time in whole milliseconds, multiplied in single precision.
    const float millis = Config::getInstance()->questionTime * 1000.0f;
    const int questionTime = static_cast<int>(millis);
    // An answer stamped 5 ms before the start wraps round in the unsigned difference and comes out
    // as -5, which scores 71.
    if (playerWasRight_)
        player = pointsForAnswerTime(static_cast<int32_t>(playerAnswerTime_ - questionStartTime_), questionTime);
    if (opponentWasRight_)
        opponent = pointsForAnswerTime(static_cast<int32_t>(opponentAnswerTime_ - questionStartTime_), questionTime);
    if (playerDoubleDown_) player *= 2;
    if (opponentDoubleDown_) opponent *= 2;
}

}  // namespace zv
