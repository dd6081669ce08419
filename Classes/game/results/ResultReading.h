#pragma once

#include "core/json/ApiObject.h"
#include "game/quiz/QuizBonusModel.h"

#include <string>
#include <vector>

namespace zv {

// How the game-result models read the server's replies: members are looked
// up without being added, so a kept reply stays as the server sent it, and
// a member that is missing or of another kind reads as nothing.
namespace resultreading {

// The member's integer (a numeric string is read too, clamped to int); 0
// when `object` is no object or lacks the member.
int intOf(const rapidjson::Value& object, const char* key);
// True only for a JSON true.
bool boolOf(const rapidjson::Value& object, const char* key);
// The member when it is an array, else null.
const rapidjson::Value* arrayOf(const rapidjson::Value& object, const char* key);
// One bonus per object of the reply's "bonuses", in its order; nothing when
// "bonuses" is not an array. An element that is no object is skipped (logged).
std::vector<QuizBonusModel> bonusesOf(const ApiObject& reply);
// Clamped into int, for sums of the server's numbers.
int clamped(long long value);
// `points` and every bonus's points.
int withBonuses(int points, const std::vector<QuizBonusModel>& bonuses);

}  // namespace resultreading
}  // namespace zv
