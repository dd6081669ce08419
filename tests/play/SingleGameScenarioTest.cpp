// The single game's own flow and the part it shares with the level-up game,
// driven by the transitions and events the screens and the quiz publish,
// over the root screen's journaling controllers and without a server.
#include "SingleGameFixture.h"
#include "app/root/AppScreenViewCtrls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using single_game_test::SingleGameResultTest;
using single_game_test::SingleGameScenarioTest;
using zv::ApiObject;

// The choice follows the updated profile. A player with authLevel 2 goes on to the next-action
// screen. A guest who must register gets the hard login with no quizzes left and the soft one with
// 2 left.
TEST_F(SingleGameResultTest, APlainResultIsCountedAndTheNextScreenFollowsTheAuthorisation) {
    const struct {
        const char* profile;
        const char* next;
    } cases[] = {
        {R"({"authLevel":2,"totalPoints":600})", "screens.makeTransition:QSNextActionLoggedInScreenState"},
        {R"({"authLevel":0,"registrationRequired":1,"limitsInfo":{"quizzesLeft":0}})",
         "screens.makeTransition:QSLoginHardScreenState"},
        {R"({"authLevel":0,"registrationRequired":1,"limitsInfo":{"quizzesLeft":2}})",
         "screens.makeTransition:QSLoginSoftScreenState"},
    };
    for (const auto& c : cases) {
        // The old profile carries no authLevel, so the branch cannot come from it.
        arrive(R"({"totalPoints":500,"level":"3"})",
               R"({"questionsPoints":90,"bonuses":[{"points":10,"text":"Fast"}]})", c.profile);
        EXPECT_EQ(results().getJournal(),
                  std::vector<std::string>{"transferResultPointsAndShowBonuses(90,+10 Fast)"});
        // The points are handed over at once, while the next screen is asked for a frame later.
        EXPECT_TRUE(heard.empty());
        step();
        EXPECT_EQ(heard, std::vector<std::string>{c.next});
        EXPECT_TRUE(dialogs.empty());
    }
}

TEST_F(SingleGameResultTest, ReachingTenThousandStopsAt9999AndOffersTheLevelUp) {
    // The display stops at 9999, and one further point carries it over to 0. From 9950 there is
    // room for 49 of the 120 points; 71 remain, one is spent on reaching 10000, and 70 are counted
    // after "Ok". That equals the server's new total.
    const struct {
        const char* label;
        int totalBefore;
        const char* reply;
        int totalAfter;  // the server's, counted from 0 again
        // Second row: from 9900 the 50 points and bonus A's 30 lead to 9980, so B gets 19 of its
        // 40 and C is left out. B's other 21 less the one point for the turnover give 20, and with
        // C's 20 that makes the server's 40.
        std::vector<std::string> capped;  // the capped transfer, then what the offer changes
        // Third row: 49 and 50 fill the display to exactly 9999. The "Fast" bonus of 1 is the
        // turnover point itself, so it appears as +0 both before and after the offer.
        const char* second;               // the transfer after "Ok"
    } cases[] = {
        {"points only", 9950, R"({"questionsPoints":120})", 70,
         {"transferResultPointsAndShowBonusesLimited(49)", "setTotalPoints(0)", "setLeftPlayerScore(70)"},
         "transferResultPointsAndShowBonuses(70)"},
        {"three bonuses", 9900,
         R"({"questionsPoints":50,"bonuses":[{"points":30,"text":"A"},{"points":40,"text":"B"},)"
         R"({"points":20,"text":"C"}]})",
         40, {"transferResultPointsAndShowBonusesLimited(50,+30 A,+19 B)", "setTotalPoints(0)"},
         "transferResultPointsAndShowBonuses(0,+20 B,+20 C)"},
        {"a bonus ends at the limit", 9900,
         R"({"questionsPoints":49,"bonuses":[{"points":50,"text":"Win bonus"},{"points":1,"text":"Fast"}]})", 0,
         {"transferResultPointsAndShowBonusesLimited(49,+50 Win bonus,+0 Fast)", "setTotalPoints(0)"},
         "transferResultPointsAndShowBonuses(0,+0 Fast)"},
    };
    for (const auto& c : cases) {
        // Dialog ids are numbered from the size of this list, so clearing it makes the row's alert
        // "alert-1" again.
        dialogs.clear();
        arrive(R"({"authLevel":2,"level":"3","totalPoints":)" + std::to_string(c.totalBefore) + "}", c.reply,
               R"({"authLevel":2,"level":"3","isLevelUpActive":true,"tries":"3","hours":"24","totalPoints":)" +
                   std::to_string(c.totalAfter) + "}");
        // Before the step the capped transfer stands alone; the frame after it adds the calls that
        // put the total back to 0.
        ASSERT_EQ(results().getJournal(), std::vector<std::string>{c.capped[0]}) << c.label;
        step();
        EXPECT_EQ(results().getJournal(), c.capped) << c.label;
        frames(3);  // the alert reaches the Java part on a later frame
        ASSERT_EQ(dialogs.size(), 1u) << c.label;
        // The 3 chances and 24 hours in the text are the `tries` and `hours` of the updated
        // profile.
        EXPECT_EQ(dialogs[0], "Info|Congratulations on earning 10k points. You now have the opportunity to "
                              "level-up!\nFor this level, you have 3 chances each 24-hours to beat the Zevolant. "
                              "If you win, you will advance to the next level.")
            << c.label;
        // Leaves the journal to the second transfer, which "Ok" starts without waiting for a
        // frame.
        results().clearJournal();
        pressOk();
        EXPECT_EQ(results().getJournal(), std::vector<std::string>{c.second}) << c.label;
        step();
        EXPECT_EQ(heard, std::vector<std::string>{"screens.makeTransition:QSNextActionLoggedInScreenState"})
            << c.label;
        // Closes this row's alert, so the next row begins with none open.
        zv::NativeAlert::dismiss();
    }
}

// In the single game the news of a level comes from isLevelUpAchieved in the reply, while the
// number 4 is read from the updated profile.
TEST_F(SingleGameResultTest, ANewLevelIsAnnouncedBeforeThePointsAreCounted) {
    arrive(R"({"authLevel":2,"totalPoints":500,"level":"3"})", R"({"questionsPoints":40,"isLevelUpAchieved":true})",
           R"({"authLevel":2,"totalPoints":540,"level":"4","zvModifiers":["withoutLevelUp"]})");
    frames(3);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0], "Congratulations|Congratulations: you reached level 4! Your profile picture is updated "
                          "with your new level number.");
    // As long as the dialog is open neither the level nor the 40 points have been passed to the
    // screen.
    EXPECT_TRUE(results().getJournal().empty());
    pressOk();
    EXPECT_EQ(results().getJournal(),
              (std::vector<std::string>{"setLeftPlayerLevel(4)", "transferResultPointsAndShowBonuses(40)"}));
    step();
    EXPECT_EQ(heard, std::vector<std::string>{"screens.makeTransition:QSNextActionLoggedInScreenState"});
}

TEST_F(SingleGameResultTest, AResultWithoutAnUpdatedProfileKeepsThePlayers) {
    // Nothing was sent: the model's result and updated profile are empty.
    arrive(R"({"authLevel":2,"nickname":"me","totalPoints":500})", "{}", "{}");
    // An empty updated profile must not overwrite the player's: nickname and total are those from
    // before the result.
    EXPECT_EQ(models.playerProfile.getNickname(), "me");
    EXPECT_EQ(models.playerProfile.getTotalPoints(), 500);
    // An empty result still runs the transfer, with 0 points, so the flow goes on to the next
    // screen instead of stopping here.
    EXPECT_EQ(results().getJournal(), std::vector<std::string>{"transferResultPointsAndShowBonuses(0)"});
    step();
    EXPECT_EQ(heard, std::vector<std::string>{"screens.makeTransition:QSNextActionLoggedInScreenState"});
    EXPECT_TRUE(log().contains("the player's is kept"));
}

TEST_F(SingleGameResultTest, AResultShownOnAnotherScreenIsOnlyLogged) {
    // The fixture had set the result screen. With another name in place the same event moves no
    // points and asks for no transition, even after a frame.
    screens.current = "HomeScreenState";
    arrive(R"({"authLevel":2})", R"({"questionsPoints":40})", R"({"authLevel":2})");
    step();
    EXPECT_TRUE(results().getJournal().empty());
    EXPECT_TRUE(heard.empty());
}

// A result in before the transition ends is animated at its end (against
// the server: SingleGameServerTest). With no quiz log stored no result can
// come: the send fails at once and nothing is animated as if one had.
TEST_F(SingleGameResultTest, WithNoQuizLogStoredNoResultIsAnimated) {
    ApiObject opened;
    opened["from"] = "QSWinLoseScreenState";
    opened["to"] = "QSResultScreenState";
    publish("screens.makeTransition.begun", opened);
    // Gives the send time to fail before the transition ends, so the end finds no result waiting.
    frames(3);
    EXPECT_TRUE(log().contains("no quiz log of this game to send"));
    publish("screens.makeTransition.ended", opened);
    frames(3);
    // Checked after the transition's end and three more frames, which leaves room for a late
    // animation to show up.
    EXPECT_EQ(count("show.result.animation"), 0);
}

// Without a level-up the screen gets mode 1 and the keep-going text. With one active it gets mode
// 2 and nothing more; the journals are compared whole, so an extra call would fail.
TEST_F(SingleGameResultTest, TheNextActionScreenOffersPlayAgainOrTheLevelUp) {
    const struct {
        const char* profile;
        std::vector<std::string> journal;
    } cases[] = {
        {R"({"authLevel":2})", {"setMode(1)", "showKeepGoing()"}},
        {R"({"authLevel":2,"isLevelUpActive":true})", {"setMode(2)"}},
    };
    for (const auto& c : cases) {
        models.playerProfile.set(c.profile);
        // The controller lives as long as the fixture, so the first row's calls would otherwise be
        // read again in the second.
        root->getCtrls().qsNextActionLoggedInScreenCtrl.clearJournal();
        transition("begun", "QSResultScreenState", "QSNextActionLoggedInScreenState");
        step();
        EXPECT_EQ(root->getCtrls().qsNextActionLoggedInScreenCtrl.getJournal(), c.journal) << c.profile;
    }
}

// One minute is added, so a wait of 0:00 reads "1 minute." and 3:14 reads "3 hours and 15
// minutes." The sum stops at 59 and does not carry: 1:59 stays "1 hour and 59 minutes." Hours of 0
// are left out, a 1 takes the singular, and a negative time gives no tail.
TEST(SingleGameLevelUpWait, MessageRoundsMinutesUpAndNamesHours) {
    const std::string head =
        "You have exceeded the number of level-up attempts for today. You can try again in ";
    const struct {
        int hours, minutes;
        const char* tail;
    } cases[] = {
        {3, 14, "3 hours and 15 minutes."}, {0, 0, "1 minute."},           {1, 59, "1 hour and 59 minutes."},
        {2, 58, "2 hours and 59 minutes."}, {1, 0, "1 hour and 1 minute."}, {0, 59, "59 minutes."},
        {-1, -1, ""},                       {0, -5, ""},                    {5, 1, "5 hours and 2 minutes."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zv::SingleGameScenarioCommon::levelUpWaitMessage(c.hours, c.minutes), head + c.tail)
            << c.hours << "h " << c.minutes << "m";
}

// The counter is an index from 0 into the order string: in "31524" place 0 holds 3 and place 4,
// the last, holds 4. The character goes into the name behind a minus sign.
TEST(SingleGameAssetQuiz, FileNameTakesTheOrdersCharacterAtTheCounter) {
    EXPECT_EQ(zv::SingleGameScenario::assetQuizFile("31524", 0), "getGame_-3_iphone5.json");
    EXPECT_EQ(zv::SingleGameScenario::assetQuizFile("31524", 4), "getGame_-4_iphone5.json");
}

TEST_F(SingleGameScenarioTest, QuestionScreenIsDressedAndTheQuizStartsWhenItIsInPlace) {
    transition("begun", "OpponentMatchingScreenState", "QSQuestionScreenState");
    // The rules are prepared at once; the screen is dressed on the next frame.
    EXPECT_EQ(count("quiz.prepare_for_two_players"), 1);
    // The game is counted when its question screen begins to open, not when the quiz ends.
    EXPECT_EQ(config()->getCountPlayedGames(), 1);
    step();
    EXPECT_TRUE(journalHas(question().getJournal(), "setLeftPlayerLevel(7)"));
    EXPECT_TRUE(journalHas(question().getJournal(), "setLeftPlayerAvatar(me.png)"));
    // The screen is dressed but still moving in; starting now would run the quiz before the
    // transition is over.
    EXPECT_EQ(count("quiz.start"), 0);

    transition("ended", "OpponentMatchingScreenState", "QSQuestionScreenState");
    // Nicknames, power-ups and the start of the quiz wait for the frame after the transition's
    // end.
    step();
    EXPECT_TRUE(journalHas(question().getJournal(), "showLeftPlayerNickname(me)"));
    EXPECT_TRUE(journalHas(question().getJournal(), "showRightPlayerNickname(rival)"));
    EXPECT_TRUE(journalHas(question().getJournal(), "showLeftPowerUps()"));
    EXPECT_TRUE(journalHas(matching().getJournal(), "clearAvatars()"));
    EXPECT_EQ(count("quiz.start"), 1);
    // This was the first game, so no tutorial blocks the power-ups.
    EXPECT_EQ(count("block.pawerups"), 0);
}

TEST_F(SingleGameScenarioTest, TheThirdGameWaitsForTheTutorialsOkButton) {
    // The begin of the transition raises this to 3, the game that shows the tutorial.
    config()->setCountPlayedGames(2);
    transition("begun", "OpponentMatchingScreenState", "QSQuestionScreenState");
    // The answers are hidden while the screen is still coming in, ahead of the frame that dresses
    // it, so they do not show before the tutorial.
    EXPECT_TRUE(journalHas(question().getJournal(), "hideAnswersPanel()"));
    transition("ended", "OpponentMatchingScreenState", "QSQuestionScreenState");
    step();
    EXPECT_TRUE(journalHas(question().getJournal(), "showPowerUpsTutorial()"));
    EXPECT_EQ(count("block.pawerups"), 1);
    // The transition has ended and a frame has run, yet the start still hangs on the button.
    EXPECT_EQ(count("quiz.start"), 0);

    question().releaseTutorialOk();
    EXPECT_TRUE(journalHas(question().getJournal(), "hidePowerUpsTutorial()"));
    EXPECT_EQ(count("quiz.start"), 1);
}

// Unlike the level-up game, a tie has a result of its own here: 0:0 is reported as tied.
TEST_F(SingleGameScenarioTest, QuizEndSlidesThePowerUpsOutThenOpensTheWinLoseScreen) {
    const struct {
        int player, opponent;
        const char* analytics;
    } cases[] = {
        {5, 4, "zv_played_random_won"}, {0, 0, "zv_played_random_tied"}, {3, 30, "zv_played_random_lost"}};
    for (const auto& c : cases) {
        heard.clear();
        analytics.clear();
        question().clearJournal();
        ApiObject data;
        data["playerPoints"] = c.player;
        data["opponentPoints"] = c.opponent;
        publish("quiz.ended", data);
        EXPECT_EQ(analytics, std::vector<std::string>{c.analytics});
        // The result is reported at once, but the screen change waits for two frames: one for the
        // buttons to slide out and one for them to be gone.
        EXPECT_EQ(count("screens.makeTransition:QSWinLoseScreenState"), 0);
        step();  // the buttons slide out
        EXPECT_EQ(question().getJournal(), (std::vector<std::string>{"hideRightPowerUps()", "hideLeftPowerUps()"}));
        step();  // and have gone
        EXPECT_EQ(count("screens.makeTransition:QSWinLoseScreenState"), 1) << c.analytics;
    }
}

// No frame is run between the event and the check, so the alert has to come from the handler
// itself.
TEST_F(SingleGameScenarioTest, CopyCatShowsTheAlertAtOnce) {
    publish("question.player.powerup.copy_cat");
    EXPECT_TRUE(journalHas(question().getJournal(), "showAlertInTV(Copying your opponent!)"));
}

TEST_F(SingleGameScenarioTest, MatchingScreenSearchesAndItsEndLeadsToTheQuestionScreen) {
    transition("begun", "HomeScreenState", "OpponentMatchingScreenState");
    step();
    // Mode 2 is the search for an opponent, where the level-up game shows its wheel in mode 1.
    EXPECT_TRUE(journalHas(matching().getJournal(), "setMode(2)"));
    publish("matchingScreen.showOpponents.ended");
    EXPECT_EQ(count("screens.makeTransition:QSQuestionScreenState"), 0);
    // The end of the search is taken up on the next frame, as the check before this step shows.
    step();
    EXPECT_EQ(count("screens.makeTransition:QSQuestionScreenState"), 1);
}

// Three different events cancel the wait, and after each the arriving quiz "812" cannot match the
// emptied id. The way home is requested in the same call, with no frame between.
TEST_F(SingleGameScenarioTest, AStockQuizNoLongerAwaitedSendsThePlayerHome) {
    // A cancel empties the awaited id, so any refreshed quiz is stale.
    for (const char* cancel : {"back.button.pressed.on.load.quiz", "clear.on.resume", "network.fail.on.load.quiz"}) {
        // Drops the previous round's transition, so the count of 1 belongs to this cancel.
        heard.clear();
        publish(cancel);
        ApiObject game;
        game.parseJSON(R"({"quiz":{"id":"812"}})");
        publish("cached.quiz.updated", game);
        EXPECT_EQ(count("screens.makeTransition:HomeScreenState"), 1) << cancel;
    }
}

}  // namespace
