#pragma once

#include "core/json/ApiObject.h"
#include "game/quiz/QuizBonusModel.h"

#include <vector>

namespace zv {

// The result of one single or level-up game: the reply of "sendQuizLogs"
// with the points of the answers and the bonus lines. Refilled by each
// successful send; empty until the first.
class GameSingleResultModel {
public:
    // Takes the reply whole: "questionsPoints" (0 when absent), one bonus per
    // object of "bonuses" (none when it is not an array). The kept reply is a
    // copy of its own, as the server sent it.
    void set(const ApiObject& result);

    // The whole reply, as the scenarios log it.
    const ApiObject& getData() const { return result_; }
    const std::vector<QuizBonusModel>& getBonuses() const { return bonuses_; }
    int getAnswersPoints() const { return answersPoints_; }
    // The answers' points and every bonus's.
    int getGamePoints() const;
    // The reply's "totalPoints"; 0 when absent.
    int getTotalPoints() const;
    // False when the reply has no "isLevelUpAchieved" or it is not true.
    bool isLevelUpAchieved() const;

private:
    ApiObject result_;
    int answersPoints_ = 0;
    std::vector<QuizBonusModel> bonuses_;
};

}  // namespace zv
