/*
 * Keeps a game's reply and derives its points: answer points and bonuses are extracted once in
 * set, the total and level-up flag are read on demand.
 */
#include "game/results/GameSingleResultModel.h"

#include "game/results/ResultReading.h"

namespace zv {

void GameSingleResultModel::set(const ApiObject& result) {
    result_ = result;
    // Reads the kept copy, so it must follow the assignment above.
    answersPoints_ = resultreading::intOf(result_.getData(), "questionsPoints");
    bonuses_ = resultreading::bonusesOf(result_);
}

int GameSingleResultModel::getGamePoints() const {
    return resultreading::withBonuses(answersPoints_, bonuses_);
}

int GameSingleResultModel::getTotalPoints() const { return resultreading::intOf(result_.getData(), "totalPoints"); }

bool GameSingleResultModel::isLevelUpAchieved() const {
    return resultreading::boolOf(result_.getData(), "isLevelUpAchieved");
}

}  // namespace zv
