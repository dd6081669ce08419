// The level-up game's own flow against the game's character: the picture
// wheel, the empty power-ups, the outcome kept on the device, the result
// with the new level and the tries left on the next-action screen.
#include "SingleGameFixture.h"
#include "app/root/AppScreenViewCtrls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using single_game_test::SingleGameResultTest;
using single_game_test::SingleGameScenarioTest;
using zv::ApiObject;

// Runs the level-up scenario up to the end of the quiz, without the Java alerts.
class LevelUpTest : public SingleGameScenarioTest {
protected:
    LevelUpTest() : SingleGameScenarioTest(true) {}
    void quizEnded(int player, int opponent) {
        ApiObject data;
        data["playerPoints"] = player;
        data["opponentPoints"] = opponent;
        publish("quiz.ended", data);
    }
};

// The same game carried on through the result, the dialogs and the next-action screen.
class LevelUpResultTest : public SingleGameResultTest {
protected:
    LevelUpResultTest() : SingleGameResultTest(true) {}
    void quizEnded(int player, int opponent) {
        ApiObject data;
        data["playerPoints"] = player;
        data["opponentPoints"] = opponent;
        publish("quiz.ended", data);
        // Without these frames the request for the win/lose screen would still be pending when the
        // result arrives.
        frames(2);  // the power-ups slide out, the win/lose screen is asked for
    }
    zv::QSNextActionLoggedInScreenCtrl& nextAction() { return root->getCtrls().qsNextActionLoggedInScreenCtrl; }
    // The screen is dressed on the frame after the transition begins, so the journal is read after
    // a step and holds nothing older.
    std::vector<std::string> openNextAction() {
        nextAction().clearJournal();
        transition("begun", "QSResultScreenState", "QSNextActionLoggedInScreenState");
        step();
        return nextAction().getJournal();
    }
};

// A player at level 3 who is in the middle of a level-up, so a win leads to level 4.
constexpr const char* kClimber = R"({"nickname":"me","level":"3","authLevel":2,"isLevelUpActive":true})";

// The analytics name the level played for, one above the player's: 3 gives "level=4". Level 99 is
// the ceiling and stays 99. A tie counts as lost, also at 0:0, and leaves the level-up active.
TEST_F(LevelUpTest, OnlyMorePointsBeatTheCharacterAndTheWinIsKeptAtOnce) {
    const struct {
        int player, opponent;
        const char* level;
        const char* analytics;
        bool stillInLevelUp;
    } cases[] = {
        {6, 5, "3", "zv_levelup_won level=4", false},
        {5, 5, "3", "zv_levelup_lost level=4", true},
        {0, 0, "3", "zv_levelup_lost level=4", true},
        {3, 9, "3", "zv_levelup_lost level=4", true},
        {9, 3, "99", "zv_levelup_won level=99", false},
    };
    for (const auto& c : cases) {
        // A win changes the profile, so it is set afresh for each row.
        models.playerProfile.set(std::string(R"({"level":")") + c.level + R"(","isLevelUpActive":true})");
        analytics.clear();
        quizEnded(c.player, c.opponent);
        EXPECT_EQ(analytics, std::vector<std::string>{c.analytics}) << c.player << ":" << c.opponent;
        // No frame has run since the quiz ended: the outcome is in the profile as soon as the
        // event has been handled.
        EXPECT_EQ(models.playerProfile.isLevelUpActive(), c.stillInLevelUp) << c.player << ":" << c.opponent;
        // With 6:5 at level 3 the expected level is "4"; with 9:3 at level 99 it remains "99", and
        // a row that is not won keeps its own level.
        const bool won = c.opponent < c.player;
        EXPECT_EQ(models.playerProfile.getLevelStr(), won && std::string(c.level) == "3" ? "4" : c.level);
    }
}

TEST_F(LevelUpTest, TheMatchingScreenSpinsTheCharacterAndItsEndLeadsToTheQuestionScreen) {
    transition("begun", "HomeScreenState", "OpponentMatchingScreenState");
    // Nothing is asked of the screen while the transition is being announced; the pictures are
    // requested on the next frame.
    EXPECT_EQ(count("matchingScreen.showPictures.usePictures"), 0);
    step();
    // Mode 1 is the picture wheel; the plain single game puts the same screen in mode 2.
    EXPECT_TRUE(journalHas(matching().getJournal(), "setMode(1)"));
    EXPECT_EQ(count("matchingScreen.showPictures.usePictures"), 1);
    // The cast holds because this fixture was built with `levelUp` set.
    const ApiObject character = static_cast<zv::SingleGameLevelUpScenario&>(*game).characterRecord();
    EXPECT_EQ(character.getJSONString(),
              R"({"id":0,"nickname":"Zevolant","image":"zevolant-avatar.png","level":"7","compatibility":99})");
    publish("matchingScreen.showPictures.usePictures.ended");
    // Here too the handler just notes the end, and the transition is requested a frame later.
    EXPECT_EQ(count("screens.makeTransition:QSQuestionScreenState"), 0);
    step();
    EXPECT_EQ(count("screens.makeTransition:QSQuestionScreenState"), 1);
}

// A power-up is switched off when its count is 0. With 2, 1 and 0 left, only double down is
// disabled.
TEST_F(LevelUpTest, PowerUpsThePlayerHasNoneOfAreDisabledBeforeTheQuizStarts) {
    const struct {
        const char* powerUps;
        std::vector<std::string> disabled;
    } cases[] = {
        {R"({"remove2":2,"copyCat":1,"doubleDown":3})", {}},
        {R"({"remove2":2,"copyCat":1,"doubleDown":0})", {"player.powerup.double_down.disable"}},
        {R"({"remove2":0,"copyCat":0,"doubleDown":0})",
         {"player.powerup.remove2.disable", "player.powerup.copy_cat.disable", "player.powerup.double_down.disable"}},
    };
    for (const auto& c : cases) {
        models.playerProfile.set(std::string(R"({"level":"3","powerUps":)") + c.powerUps + "}");
        heard.clear();
        question().clearJournal();
        // Starting a game raises the count. Without this reset the third row would start from 2,
        // count as the third game, and hold the quiz back for the tutorial.
        config()->setCountPlayedGames(0);  // no tutorial
        transition("begun", "OpponentMatchingScreenState", "QSQuestionScreenState");
        transition("ended", "OpponentMatchingScreenState", "QSQuestionScreenState");
        step();
        // The names are picked out in the order they were published, so the comparison also fixes
        // the order: remove2, copy_cat, double_down.
        std::vector<std::string> disabled;
        for (const std::string& name : heard)
            if (name.find(".disable") != std::string::npos) disabled.push_back(name);
        EXPECT_EQ(disabled, c.disabled) << c.powerUps;
        EXPECT_TRUE(journalHas(question().getJournal(), "showLeftPowerUps()"));
        EXPECT_EQ(count("quiz.start"), 1) << c.powerUps;
    }
}

TEST_F(LevelUpTest, TheThirdGameHidesTheAnswersUntilTheTutorialsOk) {
    // Two games are already played, so the one that begins now is the third.
    config()->setCountPlayedGames(2);
    transition("begun", "OpponentMatchingScreenState", "QSQuestionScreenState");
    EXPECT_TRUE(journalHas(question().getJournal(), "hideAnswersPanel()"));
    transition("ended", "OpponentMatchingScreenState", "QSQuestionScreenState");
    step();
    EXPECT_TRUE(journalHas(question().getJournal(), "showPowerUpsTutorial()"));
    EXPECT_EQ(count("block.pawerups"), 1);
    // The quiz would normally start on this frame; with the tutorial up, the power-ups are blocked
    // and the start is withheld.
    EXPECT_EQ(count("quiz.start"), 0);
    // The button's release starts the quiz within the same call, so no step is needed before the
    // checks.
    question().releaseTutorialOk();
    EXPECT_TRUE(journalHas(question().getJournal(), "hidePowerUpsTutorial()"));
    EXPECT_EQ(count("quiz.start"), 1);
}

// The arguments are tries, hours and minutes. With tries left the minutes go unused; at 0 or below
// the text turns to the wait, and an hour count of 0 is still spelled out.
TEST(LevelUpTriesText, NamesTheTriesLeftOrTheWait) {
    EXPECT_EQ(zv::SingleGameLevelUpScenario::triesText(2, "5", "12"),
              "You have 2 more chances to beat the Zevolant in the next 5 hours");
    EXPECT_EQ(zv::SingleGameLevelUpScenario::triesText(0, "5", "12"),
              "You have run out of chances to beat the Zevolant today. You can try again in 5 hours and 12 minutes");
    EXPECT_EQ(zv::SingleGameLevelUpScenario::triesText(-1, "0", "3"),
              "You have run out of chances to beat the Zevolant today. You can try again in 0 hours and 3 minutes");
}

// The player goes back to level 3 when the result screen opens, and the server's profile then
// brings level 4. The dialog takes its number from there.
TEST_F(LevelUpResultTest, AWonLevelUpAnnouncesTheNewLevelThenCountsThePoints) {
    models.playerProfile.set(kClimber);
    quizEnded(8, 2);
    arrive(kClimber, R"({"questionsPoints":300,"bonuses":[{"points":50,"text":"Win bonus"}]})",
           R"({"nickname":"me","level":"4","authLevel":2,"isLevelUpActive":false,"totalPoints":350})");
    frames(3);  // the alert reaches the Java part on a later frame
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0], "Congratulations|Congratulations: you reached level 4! Your profile picture is updated "
                          "with your new level number.");
    // The points wait for the player's answer: until "Ok" the controller has been asked for
    // nothing.
    EXPECT_TRUE(results().getJournal().empty());
    pressOk();
    // The new level is shown before the points move, and the bonus is passed on as its points and
    // its text joined, "+50 Win bonus".
    EXPECT_EQ(results().getJournal(), (std::vector<std::string>{"setLeftPlayerLevel(4)",
                                                                "transferResultPointsAndShowBonuses(300,+50 Win bonus)"}));
    step();
    EXPECT_EQ(heard, std::vector<std::string>{"screens.makeTransition:QSNextActionLoggedInScreenState"});
    // Mode 3 is what follows a won level-up; a lost one gives mode 2.
    EXPECT_EQ(openNextAction(), (std::vector<std::string>{"setMode(3)", "showKeepGoing()"}));
}

// The tie at 5:5 goes the same way as the loss at 3:9. The text depends on the server's triesLeft:
// 2 names the chances, 0 the wait of 5 hours and 12 minutes.
TEST_F(LevelUpResultTest, ALostOrTiedLevelUpCountsThePointsAndTellsTheTriesLeft) {
    const struct {
        int player, opponent;
        const char* updated;
        const char* text;
    } cases[] = {
        {3, 9, R"({"authLevel":2,"level":"3","isLevelUpActive":true,"triesLeft":2,"hoursLeft":5,"minutesLeft":12})",
         "showText(You have 2 more chances to beat the Zevolant in the next 5 hours)"},
        {5, 5, R"({"authLevel":2,"level":"3","isLevelUpActive":true,"triesLeft":0,"hoursLeft":5,"minutesLeft":12})",
         "showText(You have run out of chances to beat the Zevolant today. You can try again in 5 hours and 12 "
         "minutes)"},
    };
    for (const auto& c : cases) {
        // The quiz end reads the player's level-up state, so each row begins from the same
        // climber.
        models.playerProfile.set(kClimber);
        quizEnded(c.player, c.opponent);
        // A guest too ends on the next-action screen; there is no cap.
        arrive(kClimber, R"({"questionsPoints":120})", c.updated);
        EXPECT_EQ(results().getJournal(), std::vector<std::string>{"transferResultPointsAndShowBonuses(120)"});
        step();
        EXPECT_EQ(heard, std::vector<std::string>{"screens.makeTransition:QSNextActionLoggedInScreenState"});
        // No new level was reached, so the points move at once and no alert comes first.
        EXPECT_TRUE(dialogs.empty());
        EXPECT_EQ(openNextAction(), (std::vector<std::string>{"setMode(2)", c.text}));
    }
}

// The scenario is the level-up one, but the profile has no active level-up when the quiz ends. The
// win at 8:2 therefore announces no level, and showReviewRequest leads to mode 5.
TEST_F(LevelUpResultTest, AGameNotBegunInLevelUpModeHasThePlainTransferAndTheRatingPrompt) {
    models.playerProfile.set(R"({"authLevel":0,"level":"3"})");
    quizEnded(8, 2);
    arrive(R"({"authLevel":0,"level":"3"})", R"({"questionsPoints":60})",
           R"({"authLevel":0,"level":"3","showReviewRequest":true})");
    EXPECT_EQ(results().getJournal(), std::vector<std::string>{"transferResultPointsAndShowBonuses(60)"});
    step();
    EXPECT_EQ(heard, std::vector<std::string>{"screens.makeTransition:QSNextActionLoggedInScreenState"});
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(openNextAction(), (std::vector<std::string>{"setMode(5)", "showKeepGoing()"}));
}

}  // namespace
