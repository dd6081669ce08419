#pragma once

#include "core/flow/Callback.h"

#include <cstdint>
#include <utility>

namespace zv {

// The life of one question between the player and the opponent: it takes
// the start, each side's answer, the opponent giving up, the time-out and
// the double-downs, decides when and how the question ends and computes the
// points. Every turn of events is reported through one of ten outcome
// callbacks, called with null synchronously inside the operation after the
// members are updated. Main thread only.
class QuestionLogic {
public:
    enum State { kIdle = 0, kRunning = 1, kEndedByTimeout = 2, kEndedByAnswers = 3 };

    QuestionLogic() = default;
    virtual ~QuestionLogic() = default;
    QuestionLogic(const QuestionLogic&) = delete;
    QuestionLogic& operator=(const QuestionLogic&) = delete;

    void setOnStateErrorCallback(Callback cb) { onStateError_ = std::move(cb); }
    void setOnPlayerAnsweredOpponentNotCallback(Callback cb) { onPlayerAnsweredOpponentNot_ = std::move(cb); }
    void setOnOpponentAnsweredPlayerNotCallback(Callback cb) { onOpponentAnsweredPlayerNot_ = std::move(cb); }
    void setOnOpponentNoAnswerPlayerNotCallback(Callback cb) { onOpponentNoAnswerPlayerNot_ = std::move(cb); }
    void setOnQuestionEndedByPlayerAnswerCallback(Callback cb) { onQuestionEndedByPlayerAnswer_ = std::move(cb); }
    void setOnQuestionEndedByOpponentAnswerCallback(Callback cb) { onQuestionEndedByOpponentAnswer_ = std::move(cb); }
    void setOnQuestionEndedByOpponentNoAnswerCallback(Callback cb) {
        onQuestionEndedByOpponentNoAnswer_ = std::move(cb);
    }
    void setOnQuestionTimeoutOnPlayerAnswerCallback(Callback cb) { onQuestionTimeoutOnPlayerAnswer_ = std::move(cb); }
    void setOnQuestionTimeoutOnOpponentAnswerCallback(Callback cb) {
        onQuestionTimeoutOnOpponentAnswer_ = std::move(cb);
    }
    void setOnQuestionTimeoutBothNotAnsweredCallback(Callback cb) { onQuestionTimeoutBothNotAnswered_ = std::move(cb); }

    // Starts a question unless one is running; false then, and nothing changes.
    virtual bool startQuestion(uint64_t startTime);
    virtual void onPlayerAnswered(uint64_t answerTime, bool right);
    virtual void onOpponentAnswered(uint64_t answerTime, bool right);
    virtual void onOpponentNoAnswer();
    virtual void onQuestionTimeout();
    virtual void onPlayerDoubleDown();
    // A two-player copy-cat is played out as an ordinary answer.
    virtual void onPlayerCopyCat();
    virtual void onOpponentDoubleDown();
    virtual bool isOnePlayerLogic() const { return false; }

    int getState() const { return state_; }
    bool isPlayerAnswered() const { return playerAnswered_; }
    bool isOpponentAnswered() const { return opponentAnswered_; }
    bool isPlayerWasRight() const { return playerWasRight_; }
    bool isOpponentWasRight() const { return opponentWasRight_; }

    // Adds nothing to a side that was not right, then doubles a side that
    // used double-down. The caller passes both as 0.
    void calcPlayersPoints(int& player, int& opponent) const;
    // Points of a right answer `elapsed` ms after the start of a question of
    // `questionTime` ms: 90 up to two seconds, then down to 71 at the end.
    static int pointsForAnswerTime(int32_t elapsed, int questionTime);

protected:
    // Calls a copy, so a callback may destroy this logic.
    static void fire(const Callback& callback);

    int state_ = kIdle;
    bool playerAnswered_ = false;
    bool opponentAnswered_ = false;
    bool playerWasRight_ = false;
    bool opponentWasRight_ = false;
    bool playerDoubleDown_ = false;
    bool opponentDoubleDown_ = false;
    uint64_t questionStartTime_ = 0;
    uint64_t playerAnswerTime_ = 0;
    uint64_t opponentAnswerTime_ = 0;

    Callback onStateError_;
    Callback onPlayerAnsweredOpponentNot_;
    Callback onOpponentAnsweredPlayerNot_;
    Callback onOpponentNoAnswerPlayerNot_;
    Callback onQuestionEndedByPlayerAnswer_;
    Callback onQuestionEndedByOpponentAnswer_;
    Callback onQuestionEndedByOpponentNoAnswer_;
    Callback onQuestionTimeoutOnPlayerAnswer_;
    Callback onQuestionTimeoutOnOpponentAnswer_;
    Callback onQuestionTimeoutBothNotAnswered_;
};

}  // namespace zv
