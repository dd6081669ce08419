#include "quizscreens/results/FriendRounds.h"

#include <rapidjson/document.h>

#include <cmath>
#include <cstdlib>

namespace zv {
namespace {

const rapidjson::Value* roundsOf(const rapidjson::Value& results) {
    if (!results.IsObject()) return nullptr;
    const auto found = results.FindMember("rounds");
    if (found == results.MemberEnd() || !found->value.IsArray()) return nullptr;
    return &found->value;
}

}  // namespace

int FriendRounds::count() const {
    const rapidjson::Value* rounds = roundsOf(results.getData());
    return rounds ? static_cast<int>(rounds->Size()) : 0;
}

int FriendRounds::points(int round, const char* key) const {
    const rapidjson::Value* rounds = roundsOf(results.getData());
    if (!rounds || round < 0 || round >= static_cast<int>(rounds->Size())) return 0;
    const rapidjson::Value& entry = (*rounds)[static_cast<rapidjson::SizeType>(round)];
    if (!entry.IsObject()) return 0;
    const auto found = entry.FindMember(key);
    if (found == entry.MemberEnd()) return 0;
    const rapidjson::Value& value = found->value;
    if (value.IsInt()) return value.GetInt();
    if (value.IsNumber()) {
        const double number = value.GetDouble();
        return std::isfinite(number) && std::fabs(number) < 1e9 ? static_cast<int>(number) : 0;
    }
    if (value.IsString()) {
        const long long number = std::strtoll(value.GetString(), nullptr, 10);
        return number > -1000000000LL && number < 1000000000LL ? static_cast<int>(number) : 0;
    }
    return 0;
}

}  // namespace zv
