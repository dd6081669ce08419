#pragma once

#include "game/logic/QuestionLogic.h"

namespace zv {

// The question rules when the opponent does not play live: the player's
// answer or copy-cat ends the question 2.0 s later on the engine's
// scheduler, and opponent answers are ignored. A pending end is cancelled
// when the logic goes, so it never reaches a destroyed logic.
class QuestionLogicOnePlayer : public QuestionLogic {
public:
    static constexpr float kEndDelay = 2.0f;
    static constexpr const char* kAnsweredKey = "QuestionLogicOnePlayer::onPlayerAnswered";
    static constexpr const char* kCopyCatKey = "QuestionLogicOnePlayer::onPlayerCopyCat";

    QuestionLogicOnePlayer() = default;
    ~QuestionLogicOnePlayer() override;

    void onPlayerAnswered(uint64_t answerTime, bool right) override;
    void onOpponentAnswered(uint64_t answerTime, bool right) override;
    void onQuestionTimeout() override;
    void onPlayerCopyCat() override;
    bool isOnePlayerLogic() const override { return true; }

private:
    // Calls `callback` kEndDelay seconds from now, once.
    void endLater(const char* key, Callback QuestionLogic::*callback);
};

}  // namespace zv
