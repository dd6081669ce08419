/*
 * Reads reply members tolerantly: a missing member or wrong container type becomes 0, false, null
 * or an empty list, so result models can read partial replies directly. Sums with bonuses are held
 * within int.
 */
#include "game/results/ResultReading.h"

#include "core/json/ApiValue.h"
#include "core/log/ZVLog.h"

#include <limits>

namespace zv {
namespace resultreading {

namespace {

// RapidJSON's FindMember requires an object, so other values are turned away first. The pointer
// refers into the given value and is usable only while that value stays alive and unchanged.
const rapidjson::Value* memberOf(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    auto found = object.FindMember(key);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

}  // namespace

int intOf(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* value = memberOf(object, key);
    return value ? ApiValue::getInt(*value) : 0;
}

bool boolOf(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* value = memberOf(object, key);
    // Only a JSON true counts; the number 1 or the text "true" gives false.
    return value && value->IsTrue();
}

const rapidjson::Value* arrayOf(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* value = memberOf(object, key);
    return value && value->IsArray() ? value : nullptr;
}

std::vector<QuizBonusModel> bonusesOf(const ApiObject& reply) {
    std::vector<QuizBonusModel> bonuses;
    const rapidjson::Value* list = arrayOf(reply.getData(), "bonuses");
    if (!list) return bonuses;
    for (const rapidjson::Value& bonus : list->GetArray()) {
        // One malformed element costs only itself; the bonuses after it are still read.
        if (!bonus.IsObject()) {
            ZV_LOG("--- result: a bonus that is no object, skipped");
            continue;
        }
        const rapidjson::Value* text = memberOf(bonus, "text");
        bonuses.emplace_back(intOf(bonus, "points"), text ? ApiValue::getString(*text) : std::string());
    }
    return bonuses;
}

int clamped(long long value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int withBonuses(int points, const std::vector<QuizBonusModel>& bonuses) {
    // Added up as long long: 2000000000 points and a bonus of 2000000000 make 4000000000, which
    // clamped cuts to 2147483647 where an int sum would overflow.
    long long sum = points;
    for (const QuizBonusModel& bonus : bonuses) sum += bonus.points;
    return clamped(sum);
}

}  // namespace resultreading
}  // namespace zv
