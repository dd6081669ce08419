/*
 * Checks how the reply of a game with a friend is read, where the points come in a list of rounds.
 * One table covers the sums and the winner, a second one the bonuses and the level-up flag, and
 * the last test sets two replies on one model. The builders round() and rounds() put the JSON text
 * together, and parsed() turns it into the object given to set().
 */
#include "game/results/GameWithFriendResultModel.h"

#include "support/LogCapture.h"
#include "results/ResultReplies.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zv::ApiObject;
using zv::GameWithFriendResultModel;

using result_replies::parsed;

// Writes both values as JSON numbers, so the row with points as text has to spell out its reply
// itself.
std::string round(int mine, int theirs) {
    return R"({"questionsPoints":)" + std::to_string(mine) + R"(,"opponentQuestionsPoints":)" +
           std::to_string(theirs) + "}";
}

// Only wraps the text it is given: several rounds must already be joined by commas, and an empty
// string gives an empty list.
std::string rounds(const std::string& list) { return R"({"rounds":[)" + list + "]}"; }

TEST(GameWithFriendResultModelTest, RoundsTable) {
    // The answers are the player's points summed over the rounds, while player and opponent are
    // the points of the first entry alone. For 50:70 and 40:10 that means answers of 90 beside
    // points of 50 and 70.
    struct Case {
        const char* name;
        std::string reply;
        int answers;
        int player;
        int opponent;
        bool won;
    };
    // With two rounds the sums decide, 90 to 80 being a win and 110 to 110 none. A third round
    // adds to the answers but does not turn the result: 80:70, 60:50, 10:90 stays won on 140 to
    // 120, though all three give 150 to 210. An entry that is no object still takes the first
    // place, so the 5 leaves both points at 0 while the sum reaches 10. Sums stop at 2147483647.
    const Case cases[] = {
        {"no rounds", R"({"bonuses":[]})", 0, 0, 0, false},
        {"empty rounds", rounds(""), 0, 0, 0, false},
        {"rounds not a list", R"({"rounds":{"questionsPoints":50}})", 0, 0, 0, false},
        {"one round won", rounds(round(80, 70)), 80, 80, 70, true},
        {"one round tied", rounds(round(70, 70)), 70, 70, 70, false},
        {"one round lost", rounds(round(60, 70)), 60, 60, 70, false},
        {"two rounds won on the sum", rounds(round(50, 70) + "," + round(40, 10)), 90, 50, 70, true},
        {"two rounds tied on the sum", rounds(round(50, 60) + "," + round(60, 50)), 110, 50, 60, false},
        {"two rounds lost on the sum", rounds(round(90, 20) + "," + round(0, 80)), 90, 90, 20, false},
        {"three rounds, behind only in the third",
         rounds(round(80, 70) + "," + round(60, 50) + "," + round(10, 90)), 150, 80, 70, true},
        {"three rounds, ahead only in the third", rounds(round(60, 70) + "," + round(60, 60) + "," + round(90, 0)),
         210, 60, 70, false},
        {"points as text", R"({"rounds":[{"questionsPoints":"45","opponentQuestionsPoints":"30"}]})", 45, 45, 30,
         true},
        {"a round that is no object", R"({"rounds":[5,)" + round(10, 0) + "]}", 10, 0, 0, true},
        {"a round without points", R"({"rounds":[{}]})", 0, 0, 0, false},
        {"sums past int", rounds(round(2147483647, 0) + "," + round(2147483647, 0)), 2147483647, 2147483647, 0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::LogCapture log;
        GameWithFriendResultModel model;
        const ApiObject reply = parsed(c.reply);
        model.set(reply);
        EXPECT_EQ(model.getAnswersPoints(), c.answers);
        // The text form is the bare number, without grouping, also for the largest value.
        EXPECT_EQ(model.getAnswersPointsStr(), std::to_string(c.answers));
        EXPECT_EQ(model.getPlayerPoints(), c.player);
        EXPECT_EQ(model.getOpponentsPoints(), c.opponent);
        EXPECT_EQ(model.isWon(), c.won);
        EXPECT_EQ(model.getData().getJSONString(), reply.getJSONString()) << "reading adds nothing";
    }
}

TEST(GameWithFriendResultModelTest, BonusesAndLevelTable) {
    struct Case {
        const char* reply;
        const char* bonuses;
        int game;
        bool levelUp;
    };
    // Game points add the bonuses to the summed rounds: 50 + 30 + 10 gives 90. Without rounds the
    // bonuses stand alone, as in the row with 20, where the true in front of the bonus is skipped.
    const Case cases[] = {
        {R"({"rounds":[{"questionsPoints":50}]})", "", 50, false},
        {R"({"rounds":[{"questionsPoints":50}],"bonuses":{"points":30}})", "", 50, false},
        {R"({"rounds":[{"questionsPoints":50}],"bonuses":"none"})", "", 50, false},
        {R"({"rounds":[{"questionsPoints":50}],"bonuses":[{"points":30,"text":"Win"},{"points":10,"text":"Fast"}]})",
         "30:Win,10:Fast", 90, false},
        {R"({"bonuses":[true,{"points":20,"text":"Rematch"}]})", "20:Rematch", 20, false},
        {R"({"isLevelUpAchieved":true})", "", 0, true},
        {R"({"isLevelUpAchieved":false})", "", 0, false},
        {R"({"isLevelUpAchieved":"true"})", "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        testing_support::LogCapture log;
        GameWithFriendResultModel model;
        model.set(parsed(c.reply));
        EXPECT_EQ(result_replies::bonusText(model.getBonuses()), c.bonuses);
        EXPECT_EQ(model.getGamePoints(), c.game);
        EXPECT_EQ(model.isLevelUpAchieved(), c.levelUp);
    }
}

TEST(GameWithFriendResultModelTest, EachReplyReplacesTheLast) {
    GameWithFriendResultModel model;
    EXPECT_EQ(model.getAnswersPoints(), 0);
    EXPECT_EQ(model.getPlayerPoints(), 0);
    EXPECT_FALSE(model.isWon());

    // Carries totalPoints and updatedProfile, which the next reply leaves out, so that a leftover
    // would show.
    model.set(parsed(R"({"rounds":[{"questionsPoints":80,"opponentQuestionsPoints":10}],)"
                     R"("bonuses":[{"points":30,"text":"Win"},{"points":10,"text":"Fast"}],"totalPoints":900,)"
                     R"("updatedProfile":{"id":"77","totalPoints":900}})"));
    EXPECT_EQ(model.getData()["updatedProfile"]["totalPoints"].getInt(), 900);
    EXPECT_EQ(model.getTotalPoints(), 900);
    model.set(parsed(R"({"rounds":[{"questionsPoints":20,"opponentQuestionsPoints":40}],)"
                     R"("bonuses":[{"points":5,"text":"Streak"}]})"));
    EXPECT_EQ(model.getAnswersPoints(), 20);
    ASSERT_EQ(model.getBonuses().size(), 1u);
    EXPECT_EQ(model.getBonuses()[0].text, "Streak");
    EXPECT_FALSE(model.isWon());
    // No total in the second reply means 0, not the 900 read before.
    EXPECT_EQ(model.getTotalPoints(), 0);
    EXPECT_FALSE(model.getData().hasMemeber("updatedProfile"));
}

}  // namespace
