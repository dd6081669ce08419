/*
 * Keeps the reply of a friend game and works out points and the winner from its rounds. Round
 * values go through roundPoints, which gives 0 for a missing round or member, so incomplete
 * replies need no checks in the callers.
 */
#include "game/results/GameWithFriendResultModel.h"

#include "core/Lib.h"
#include "game/results/ResultReading.h"

namespace zv {

namespace {

size_t roundCount(const ApiObject& reply) {
    const rapidjson::Value* rounds = resultreading::arrayOf(reply.getData(), "rounds");
    return rounds ? rounds->Size() : 0;
}

}  // namespace

void GameWithFriendResultModel::set(const ApiObject& reply) {
    // Stored first, because roundCount and roundPoints below read resultData_ and would otherwise
    // sum the former reply.
    resultData_ = reply;
    bonusList_ = resultreading::bonusesOf(resultData_);
    // Summed in a wider type and clamped at the end, so many large rounds can't overflow int.
    long long sum = 0;
    for (size_t i = 0; i < roundCount(resultData_); ++i) sum += roundPoints(i, "questionsPoints");
    answersPoints_ = resultreading::clamped(sum);
}

int GameWithFriendResultModel::roundPoints(size_t index, const char* key) const {
    const rapidjson::Value* rounds = resultreading::arrayOf(resultData_.getData(), "rounds");
    if (!rounds || index >= rounds->Size()) return 0;
    return resultreading::intOf((*rounds)[static_cast<rapidjson::SizeType>(index)], key);
}

std::string GameWithFriendResultModel::getAnswersPointsStr() const { return to_string(answersPoints_); }

int GameWithFriendResultModel::getPlayerPoints() const { return roundPoints(0, "questionsPoints"); }

int GameWithFriendResultModel::getOpponentsPoints() const { return roundPoints(0, "opponentQuestionsPoints"); }

int GameWithFriendResultModel::getGamePoints() const {
    return resultreading::withBonuses(answersPoints_, bonusList_);
}

int GameWithFriendResultModel::getTotalPoints() const {
    return resultreading::intOf(resultData_.getData(), "totalPoints");
}

// Rounds of 30 to 20 and 10 to 25 add up to 40 against 45, so the game is not won; equal sums are
// not a win either. Later rounds count in answersPoints_ but not here.
bool GameWithFriendResultModel::isWon() const {
    const size_t rounds = roundCount(resultData_);
    if (rounds == 0) return false;
    long long player = roundPoints(0, "questionsPoints");
    long long opponent = roundPoints(0, "opponentQuestionsPoints");
    if (rounds >= 2) {
        player += roundPoints(1, "questionsPoints");
        opponent += roundPoints(1, "opponentQuestionsPoints");
    }
    return player > opponent;
}

bool GameWithFriendResultModel::isLevelUpAchieved() const {
    return resultreading::boolOf(resultData_.getData(), "isLevelUpAchieved");
}

}  // namespace zv
