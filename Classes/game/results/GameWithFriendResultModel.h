#pragma once

#include "core/json/ApiObject.h"
#include "game/quiz/QuizBonusModel.h"

#include <string>
#include <vector>

namespace zv {

// The results of a game with a friend as "getGameResults" returns them:
// its rounds (the first is element 0 of "rounds"), the bonuses and whether
// a level was reached. One lives in each friend game.
class GameWithFriendResultModel {
public:
    // Takes the reply whole, replacing the sum and the bonuses: the answers'
    // points are summed over every round; a reply without rounds (or whose
    // "rounds" is no array) has none.
    void set(const ApiObject& reply);

    // The kept reply, a copy of its own ("updatedProfile", "rounds").
    const ApiObject& getData() const { return resultData_; }
    const std::vector<QuizBonusModel>& getBonuses() const { return bonusList_; }
    int getAnswersPoints() const { return answersPoints_; }
    std::string getAnswersPointsStr() const;
    // The first round's points of each side; 0 without rounds.
    int getPlayerPoints() const;
    int getOpponentsPoints() const;
    // The answers' points and every bonus's.
    int getGamePoints() const;
    // The reply's "totalPoints"; 0 when absent.
    int getTotalPoints() const;
    // Won when the player's points of the first two rounds (the first alone
    // when only one was played) are strictly more than the friend's; a game
    // without rounds is not won.
    bool isWon() const;
    bool isLevelUpAchieved() const;

private:
    // Round `index`'s member, 0 when there is no such round.
    int roundPoints(size_t index, const char* key) const;

    ApiObject resultData_;
    int answersPoints_ = 0;
    std::vector<QuizBonusModel> bonusList_;
};

}  // namespace zv
