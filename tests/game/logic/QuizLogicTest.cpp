/*
 * Checks the two small counters behind a quiz: one hands out a fixed number of questions and sums
 * the points, the other allows one power-up a question and each kind once a quiz. In both, reset
 * starts a new quiz.
 */
#include "game/logic/PowerUpsLogic.h"
#include "game/logic/QuizLogic.h"

#include <gtest/gtest.h>

namespace {

TEST(QuizLogicTest, CountsQuestionsAndTotalsUntilReset) {
    zv::QuizLogic quiz(10);
    for (int round = 0; round < 2; ++round) {
        quiz.reset();
        for (int i = 0; i < 10; ++i) EXPECT_TRUE(quiz.startNextQuestion()) << i;
        // The repeated call shows that a used-up quiz stays refused; the second round shows that
        // reset brings back the ten questions and clears the totals, which would otherwise read
        // 328 and 162.
        EXPECT_FALSE(quiz.startNextQuestion());
        EXPECT_FALSE(quiz.startNextQuestion());
        quiz.addPlayersPoints(164, 0);
        quiz.addPlayersPoints(0, 81);
        int player = -1;
        int opponent = -1;
        quiz.getPlayersPoints(player, opponent);
        EXPECT_EQ(player, 164);
        EXPECT_EQ(opponent, 81);
    }
    zv::QuizLogic none(0);
    EXPECT_FALSE(none.startNextQuestion());
}

TEST(PowerUpsLogicTest, EachPowerUpOnceAQuizAndOneAQuestion) {
    zv::PowerUpsLogic logic;
    EXPECT_TRUE(logic.isPowerUpsAllowed());
    logic.useDoubleDown();
    EXPECT_FALSE(logic.isPowerUpsAllowed());
    EXPECT_FALSE(logic.isDoubleDownAvailable());
    // The other kinds still count as available although no power-up is allowed until
    // processQuestionStart, so a caller needs both answers.
    EXPECT_TRUE(logic.isRemove2Available());
    EXPECT_TRUE(logic.isCopyCatAvailable());
    logic.processQuestionStart();
    EXPECT_TRUE(logic.isPowerUpsAllowed());
    EXPECT_FALSE(logic.isDoubleDownAvailable());

    logic.useRemove2();
    logic.processQuestionStart();
    logic.useCopyCat();
    EXPECT_FALSE(logic.isRemove2Available());
    EXPECT_FALSE(logic.isCopyCatAvailable());
    logic.reset();
    EXPECT_TRUE(logic.isPowerUpsAllowed() && logic.isRemove2Available() && logic.isCopyCatAvailable() &&
                logic.isDoubleDownAvailable());

    // A disabled power-up comes back with the next quiz.
    logic.setCopyCatAllowed(false);
    logic.setRemove2Allowed(false);
    logic.setDoubleDownAllowed(false);
    EXPECT_FALSE(logic.isCopyCatAvailable() || logic.isRemove2Available() || logic.isDoubleDownAvailable());
    EXPECT_TRUE(logic.isPowerUpsAllowed());
    logic.reset();
    EXPECT_TRUE(logic.isCopyCatAvailable());
}

}  // namespace
