/*
 * Lets the player's single move close the question at once and reports the end after a delay,
 * through a callback the base class holds. Opponent answers do nothing here, so neither the
 * player's move nor the time-out depends on them.
 */
#include "game/logic/QuestionLogicOnePlayer.h"

#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"

namespace zv {

QuestionLogicOnePlayer::~QuestionLogicOnePlayer() {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    scheduler->unschedule(kAnsweredKey, this);
    scheduler->unschedule(kCopyCatKey, this);
}

// The member pointer is captured, not the callback itself, so the callback is looked up when the
// delay ends.
void QuestionLogicOnePlayer::endLater(const char* key, Callback QuestionLogic::*callback) {
    // The destructor unschedules this, so `this` is alive when it fires.
    engine::Director::getInstance()->getScheduler()->schedule([this, callback](float) { fire(this->*callback); },
                                                              this, kEndDelay, 0, 0.0f, false, key);
}

void QuestionLogicOnePlayer::onPlayerAnswered(uint64_t answerTime, bool right) {
    if (state_ != kRunning || playerAnswered_) return fire(onStateError_);
    playerAnswerTime_ = answerTime;
    playerWasRight_ = right;
    playerAnswered_ = true;
    // Leaving kRunning now sends a time-out during the delay to onStateError_ instead of ending
    // the question twice.
    state_ = kEndedByAnswers;
    // Scheduled first: the immediate callback may destroy this logic.
    endLater(kAnsweredKey, &QuestionLogicOnePlayer::onQuestionTimeoutOnOpponentAnswer_);
    fire(onPlayerAnsweredOpponentNot_);
}

void QuestionLogicOnePlayer::onPlayerCopyCat() {
    if (state_ != kRunning || playerAnswered_) return fire(onStateError_);
    // playerAnswered_ stays false, in line with the callback for nobody having answered.
    playerWasRight_ = false;
    state_ = kEndedByAnswers;
    endLater(kCopyCatKey, &QuestionLogicOnePlayer::onQuestionTimeoutBothNotAnswered_);
}

void QuestionLogicOnePlayer::onOpponentAnswered(uint64_t, bool) {}

void QuestionLogicOnePlayer::onQuestionTimeout() {
    if (state_ != kRunning) return fire(onStateError_);
    state_ = kEndedByTimeout;
    fire(onQuestionTimeoutBothNotAnswered_);
}

}  // namespace zv
