/*
 * Looks up the "rounds" array anew on each call and turns an absent array into 0.
 */
#include "quizscreens/results/FriendRounds.h"

#include "game/results/ResultReading.h"

namespace zv {

int FriendRounds::count() const {
    const rapidjson::Value* rounds = resultreading::arrayOf(results.getData(), "rounds");
    return rounds ? static_cast<int>(rounds->Size()) : 0;
}

int FriendRounds::points(int round, const char* key) const {
    const rapidjson::Value* rounds = resultreading::arrayOf(results.getData(), "rounds");
    // The index is checked here because rapidjson does no more than assert on one past the end.
    if (!rounds || round < 0 || round >= static_cast<int>(rounds->Size())) return 0;
    return resultreading::intOf((*rounds)[static_cast<rapidjson::SizeType>(round)], key);
}

}  // namespace zv
