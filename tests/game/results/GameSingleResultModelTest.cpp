/*
 * Checks how a single game's server reply turns into points, bonuses and a level-up flag. Each
 * table row holds a JSON reply that is parsed, handed to a fresh model through set() and read back
 * through the getters. A second test keeps one model over two replies, to show that nothing of the
 * first survives and that the model does not share the caller's object.
 */
#include "game/results/GameSingleResultModel.h"

#include "support/LogCapture.h"
#include "results/ResultReplies.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zv::ApiObject;
using zv::GameSingleResultModel;

using result_replies::parsed;

// Flattens the bonuses into one string, so that a table row can state points, texts and order in a
// single literal.
std::string bonusesOf(const GameSingleResultModel& model) { return result_replies::bonusText(model.getBonuses()); }

TEST(GameSingleResultModelTest, RepliesTable) {
    struct Case {
        const char* reply;
        int answers;
        const char* bonuses;
        int game;
        int total;
        bool levelUp;
    };
    // Game points are the answers plus the bonuses: 140 + 30 + 10 gives 180, and 95 + 0 + 20 gives
    // 115. Bonuses count only as a list, so an object, a string or null adds nothing. Two maximal
    // ints stay at 2147483647 instead of wrapping, and the level-up flag needs a JSON true, not 1
    // or "true".
    const Case cases[] = {
        {R"({"questionsPoints":140,"totalPoints":5140})", 140, "", 140, 5140, false},
        {R"({"questionsPoints":140,"bonuses":{"points":30}})", 140, "", 140, 0, false},
        {R"({"questionsPoints":140,"bonuses":"30"})", 140, "", 140, 0, false},
        {R"({"questionsPoints":140,"bonuses":null})", 140, "", 140, 0, false},
        {R"({"questionsPoints":140,"bonuses":[{"points":30,"text":"Win"},{"points":10,"text":"Fast"}]})", 140,
         "30:Win,10:Fast", 180, 0, false},
        // An element that is no bonus is skipped; missing members read as nothing.
        {R"({"questionsPoints":"95","bonuses":[7,{"text":"Only text"},{"points":"20"}]})", 95, "0:Only text,20:", 115,
         0, false},
        {R"({"bonuses":[]})", 0, "", 0, 0, false},
        {R"({"questionsPoints":10,"isLevelUpAchieved":true})", 10, "", 10, 0, true},
        {R"({"questionsPoints":10,"isLevelUpAchieved":false})", 10, "", 10, 0, false},
        {R"({"questionsPoints":10,"isLevelUpAchieved":1})", 10, "", 10, 0, false},
        {R"({"questionsPoints":10,"isLevelUpAchieved":"true"})", 10, "", 10, 0, false},
        {R"({"questionsPoints":2147483647,"bonuses":[{"points":2147483647,"text":"Max"}]})", 2147483647,
         "2147483647:Max", 2147483647, 0, false},
        {R"([])", 0, "", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        testing_support::LogCapture log;
        GameSingleResultModel model;
        const ApiObject reply = parsed(c.reply);
        model.set(reply);
        EXPECT_EQ(model.getAnswersPoints(), c.answers);
        EXPECT_EQ(bonusesOf(model), c.bonuses);
        EXPECT_EQ(model.getGamePoints(), c.game);
        EXPECT_EQ(model.getTotalPoints(), c.total);
        EXPECT_EQ(model.isLevelUpAchieved(), c.levelUp);
        // Reading adds nothing to the kept reply.
        EXPECT_EQ(model.getData().getJSONString(), reply.getJSONString());
    }
}

TEST(GameSingleResultModelTest, EachReplyReplacesTheLast) {
    GameSingleResultModel model;
    // Before the first reply the model must be readable too, with zero points, no bonuses and no
    // level-up.
    EXPECT_EQ(model.getAnswersPoints(), 0);
    EXPECT_TRUE(model.getBonuses().empty());
    EXPECT_FALSE(model.isLevelUpAchieved());

    ApiObject first =
        parsed(R"({"questionsPoints":140,"bonuses":[{"points":30,"text":"Win"},{"points":10,"text":"Fast"}],)"
               R"("isLevelUpAchieved":true})");
    model.set(first);
    ASSERT_EQ(model.getBonuses().size(), 2u);
    EXPECT_EQ(model.getBonuses()[0].points, 30);
    // The kept reply is the model's own: a later change of the caller's
    // object does not reach it.
    first["questionsPoints"] = 1;
    EXPECT_EQ(model.getData()["questionsPoints"].getInt(), 140);

    // This reply has no isLevelUpAchieved, so the true of the first one has to be gone, along with
    // its two bonuses.
    model.set(parsed(R"({"questionsPoints":60,"bonuses":[{"points":5,"text":"Streak"}]})"));
    EXPECT_EQ(model.getAnswersPoints(), 60);
    EXPECT_EQ(bonusesOf(model), "5:Streak");
    EXPECT_FALSE(model.isLevelUpAchieved());
}

}  // namespace
