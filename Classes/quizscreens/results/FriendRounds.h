#pragma once

#include "core/json/ApiObject.h"

namespace zv {

// The "rounds" of a friend game's results, read without changing the
// results' document: each round's "questionsPoints" (the player's) and
// "opponentQuestionsPoints" (the friend's). A missing round or value, or
// one that is no number, counts 0.
class FriendRounds {
public:
    explicit FriendRounds(const ApiObject& results) : results(results) {}

    int count() const;
    int playerPoints(int round) const { return points(round, "questionsPoints"); }
    int opponentPoints(int round) const { return points(round, "opponentQuestionsPoints"); }

private:
    int points(int round, const char* key) const;

    ApiObject results;
};

}  // namespace zv
