// A registered player's whole single game and a whole level-up game from
// home, against the fake game server on the virtual clock: matching, ten
// questions pressed by the test against the seeded opponent, win/lose, the
// result sent, checked and counted, the next-action screen.
#include "WholeGameFixture.h"

#include "core/Lib.h"
#include "quizscreens/Answers.h"
#include "quizscreens/PlayerPanel.h"
#include "quizscreens/PlayersPanel.h"
#include "quizscreens/QSQuestionScreenView.h"
#include "quizscreens/QSNextActionLoggedInScreenView.h"
#include "ui/CommonButton.h"
#include "ui/LabelRichTTF.h"
#include "ui/score/FlipScore.h"

#include "engine/app/AudioEngine.h"
#include "engine/base/Rect.h"
#include "app/root/AppScreenView.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using whole_game_test::Press;
using whole_game_test::WholeGameFixture;

class WholeSingleGameTest : public WholeGameFixture {};

// Right answers but for two wrong ones and one left to time out.
std::string mixedPlan(int q) { return q == 3 || q == 6 ? "W" : q == 8 ? "" : "R"; }

TEST_F(WholeSingleGameTest, ARegisteredPlayersGameRunsFromSetupToTheNextActionScreen) {
    launchTo("authorised");
    const int totalBefore = models().playerProfile.getTotalPoints();
    zv::Lib::seed(11);
    zv::EventBus::instance()->publish("game.single.setup", zv::ApiObject());
    zv::EventBus::instance()->publish("game.single.start", zv::ApiObject());
    ASSERT_TRUE(stepServed([&] { return noted("ended OpponentMatchingScreenState"); }));
    passTheMatchingScreen("matchingScreen.showOpponents.stop", "matchingScreen.showOpponents.ended");
    step();  // the quiz starts on the next frame
    EXPECT_EQ(count("quiz.start"), 1);

    const std::vector<Press> presses = playTheQuiz(mixedPlan, "whole-single-game-question");
    ASSERT_EQ(presses.size(), 10u);
    // The opponent's total as its panel shows it when the quiz ends.
    zv::PlayersPanel* panels = root().getViews().qsQuestionScreenView.getPlayersPanel();
    ASSERT_NE(panels, nullptr);
    const std::string opponentShown = panels->getRightPlayerPanel()->getScore()->getValueStr();
    ASSERT_TRUE(stepServed([&] { return noted("ended QSWinLoseScreenState"); }, 30));
    ASSERT_TRUE(stepServed([&] { return noted("ended QSResultScreenState"); }, 30));
    ASSERT_TRUE(stepServed([&] { return noted("ended QSNextActionLoggedInScreenState"); }, 60));
    EXPECT_EQ(count("Network.fail"), 0);
    EXPECT_TRUE(alerts.empty());

    // The server took the log the presses wrote and counted its points.
    rapidjson::Document logs = quizLogs();
    ASSERT_TRUE(logs.IsObject());
    EXPECT_EQ(logs["refusals"].Size(), 0u);
    ASSERT_EQ(logs["accepted"].Size(), 1u);
    const rapidjson::Value& accepted = logs["accepted"][0];
    expectLogMatches(accepted["entry"]["myLog"], presses);
    int playerPoints = -1;
    int opponentPoints = -1;
    for (const std::string& entry : journal)
        if (entry.rfind("points ", 0) == 0) std::sscanf(entry.c_str(), "points %d:%d", &playerPoints, &opponentPoints);
    EXPECT_GT(opponentPoints, 0);
    EXPECT_EQ(opponentShown, std::to_string(opponentPoints));
    EXPECT_EQ(accepted["result"]["questionsPoints"].GetInt(), playerPoints);
    // The server scores the opponent from its log: only the answers and
    // power-ups the game showed count.
    EXPECT_EQ(accepted["result"]["opponentQuestionsPoints"].GetInt(), opponentPoints);
    EXPECT_GT(playerPoints, 0);
    EXPECT_EQ(models().playerProfile.getTotalPoints(), accepted["result"]["totalPoints"].GetInt());
    EXPECT_GT(models().playerProfile.getTotalPoints(), totalBefore);
    EXPECT_TRUE(quizLogFiles().empty());

    // The counted total came over to the next-action screen, whose main
    // button, tapped, starts another game through the same matching flow.
    zv::QSNextActionLoggedInScreenView& next = root().getViews().qsNextActionLoggedInScreenView;
    ASSERT_TRUE(next.hasWidgets());
    EXPECT_EQ(next.getTotalScore()->getValueStr(), std::to_string(models().playerProfile.getTotalPoints()));
    EXPECT_TRUE(next.getTotalScore()->isVisible());
    EXPECT_EQ(next.getMainButton()->getAnswerLabel()->getString(), "Play Again!");
    screenshot("whole-single-game-next-action");
    const zv::CommonButton* again = next.getMainButton();
    const engine::Rect box = again->getBoundingBox();
    tap(again->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY())));
    ASSERT_TRUE(stepServed([&] { return count("ended OpponentMatchingScreenState") == 2; }));
    EXPECT_EQ(count("game.single.start"), 2);
    ASSERT_TRUE(stepServed([&] { return count("matchingScreen.showOpponents.ended") == 2; }, 20));
    ASSERT_TRUE(stepServed([&] { return count("ended QSQuestionScreenState") == 2; }));
    step();
    EXPECT_EQ(count("quiz.start"), 2);
    EXPECT_TRUE(stepServed([&] { return answersOpen(); }));
    EXPECT_EQ(count("Network.fail"), 0);
}

TEST_F(WholeSingleGameTest, TheServerCountsTheOpponentsPointsTheScreenShowed) {
    launchTo("authorised");
    // In this game the opponent plans an answer past the quiz's time-out and
    // loses a double-down to its own answer that follows the player's.
    zv::Lib::seed(4);
    zv::EventBus::instance()->publish("game.single.setup", zv::ApiObject());
    zv::EventBus::instance()->publish("game.single.start", zv::ApiObject());
    ASSERT_TRUE(stepServed([&] { return noted("ended OpponentMatchingScreenState"); }));
    passTheMatchingScreen("matchingScreen.showOpponents.stop", "matchingScreen.showOpponents.ended");
    step();
    ASSERT_EQ(playTheQuiz(mixedPlan).size(), 10u);
    zv::PlayersPanel* panels = root().getViews().qsQuestionScreenView.getPlayersPanel();
    ASSERT_NE(panels, nullptr);
    const std::string opponentShown = panels->getRightPlayerPanel()->getScore()->getValueStr();
    ASSERT_TRUE(stepServed([&] { return noted("ended QSNextActionLoggedInScreenState"); }, 120));
    EXPECT_EQ(count("Network.fail"), 0);

    int playerPoints = -1;
    int opponentPoints = -1;
    for (const std::string& entry : journal)
        if (entry.rfind("points ", 0) == 0) std::sscanf(entry.c_str(), "points %d:%d", &playerPoints, &opponentPoints);
    EXPECT_EQ(opponentShown, std::to_string(opponentPoints));
    rapidjson::Document logs = quizLogs();
    ASSERT_TRUE(logs.IsObject());
    ASSERT_EQ(logs["accepted"].Size(), 1u);
    const rapidjson::Value& accepted = logs["accepted"][0];
    const rapidjson::Value& result = accepted["result"];
    EXPECT_EQ(result["opponentQuestionsPoints"].GetInt(), opponentPoints);
    EXPECT_EQ(result["questionsPoints"].GetInt(), playerPoints);
    // The win bonus goes with the win the screen showed.
    bool winBonus = false;
    for (const rapidjson::Value& bonus : result["bonuses"].GetArray())
        winBonus = winBonus || std::string(bonus["text"].GetString()) == "Win bonus";
    EXPECT_EQ(winBonus, playerPoints > opponentPoints);
    // Each answer in the opponent's log came within its question's time.
    const long long timeout = std::stoll(accepted["entry"]["timeout"].GetString());
    for (const rapidjson::Value& item : accepted["entry"]["opponentsLog"]["items"].GetArray()) {
        const long long answered = std::stoll(item["answerTimestamp"].GetString());
        if (answered == 0) continue;
        EXPECT_LE(answered - std::stoll(item["questionBeginTimestamp"].GetString()), timeout)
            << item["idQuestion"].GetString();
    }
}

TEST_F(WholeSingleGameTest, ALevelUpGameWonRaisesTheLevelAndEndsOnTheNextActionScreen) {
    launchTo("level-up");
    ASSERT_TRUE(models().playerProfile.isLevelUpActive());
    // The start's level-up notice, answered.
    ASSERT_EQ(alerts.size(), 1u);
    platform::alertDidDismiss(platform::JavaValue::string("alert-1"), 1);
    const int level = models().playerProfile.getLevel();
    const int doubleDowns = models().playerProfile.getDoubleDownCount();
    // The character answers nothing right: every right answer of the player wins.
    ASSERT_TRUE(server().quizSettings(zv::Session::getSid(), R"({"rightPercent":0})"));
    zv::Lib::seed(11);
    zv::EventBus::instance()->publish("game.single.levelup.setup", zv::ApiObject());
    zv::EventBus::instance()->publish("game.single.levelup.request", zv::ApiObject());
    ASSERT_TRUE(stepServed([&] { return noted("game.single.start"); }));
    ASSERT_TRUE(stepServed([&] { return noted("ended OpponentMatchingScreenState"); }));
    passTheMatchingScreen("matchingScreen.showPictures.usePictures.stop",
                          "matchingScreen.showPictures.usePictures.ended");
    EXPECT_EQ(models().opponentProfile.getNickname(), "Zevolant");
    // One double-down on the first question.
    stepServed([&] { return answersOpen(); });
    EXPECT_TRUE(questionScreen().releasePowerUp(2));

    const std::vector<Press> presses = playTheQuiz([](int) { return std::string("R"); });
    ASSERT_EQ(presses.size(), 10u);
    ASSERT_TRUE(stepServed([&] { return noted("ended QSResultScreenState"); }, 40));
    // The server ended the level-up: the new level is announced first.
    ASSERT_TRUE(stepServed([&] { return alerts.size() == 2; }, 20));
    EXPECT_EQ(alerts[1].substr(0, 16), "Congratulations|");
    EXPECT_EQ(models().playerProfile.getLevel(), level + 1);
    EXPECT_FALSE(models().playerProfile.isLevelUpActive());
    EXPECT_EQ(models().playerProfile.getDoubleDownCount(), doubleDowns - 1);
    platform::alertDidDismiss(platform::JavaValue::string("alert-2"), 1);
    ASSERT_TRUE(stepServed([&] { return noted("ended QSNextActionLoggedInScreenState"); }, 60));

    rapidjson::Document logs = quizLogs();
    ASSERT_EQ(logs["accepted"].Size(), 1u);
    const rapidjson::Value& accepted = logs["accepted"][0];
    expectLogMatches(accepted["entry"]["myLog"], presses);
    EXPECT_EQ(std::string(accepted["entry"]["opponentsLog"]["idUser"].GetString()), "0");
    EXPECT_TRUE(accepted["result"]["isLevelUpAchieved"].GetBool());
    EXPECT_TRUE(quizLogFiles().empty());
}

TEST_F(WholeSingleGameTest, TheThirdGameKeepsTheAnswersHiddenUnderTheTutorialUntilItsOk) {
    launchTo("authorised");
    zv::Config::getInstance()->setCountPlayedGames(2);
    zv::EventBus::instance()->publish("game.single.setup", zv::ApiObject());
    zv::EventBus::instance()->publish("game.single.start", zv::ApiObject());
    ASSERT_TRUE(stepServed([&] { return noted("ended OpponentMatchingScreenState"); }));
    passTheMatchingScreen("matchingScreen.showOpponents.stop", "matchingScreen.showOpponents.ended");
    zv::Answers* answers = root().getViews().qsQuestionScreenView.getAnswers();
    ASSERT_NE(answers, nullptr);
    frames(90);  // the tutorial has faded in
    EXPECT_FALSE(answers->isVisible());
    EXPECT_EQ(count("quiz.start"), 0);
    screenshot("whole-single-game-tutorial");
    questionScreen().releaseTutorialOk();
    EXPECT_EQ(count("quiz.start"), 1);
    EXPECT_TRUE(answers->isVisible());
    // The panel slides back in while the tutorial fades out; the quiz runs.
    frames(60);
    EXPECT_FALSE(root().getViews().qsQuestionScreenView.getTutorialLayer()->isVisible());
    EXPECT_TRUE(stepServed([&] { return answersOpen(); }, 10));
    screenshot("whole-single-game-after-tutorial");
}

// A level-up game that takes away a power-up the player owns none of, left
// before its quiz ended, by the back key or by a return from the background
// that resets the game: the next game's power-ups are all there to use.
class WholeLevelUpLeftTest : public WholeGameFixture, public testing::WithParamInterface<std::string> {};

TEST_P(WholeLevelUpLeftTest, TheNextGameHasItsDoubleDown) {
    launchTo("level-up");
    ASSERT_EQ(alerts.size(), 1u);
    platform::alertDidDismiss(platform::JavaValue::string("alert-1"), 1);
    ASSERT_TRUE(server().quizSettings(zv::Session::getSid(), R"({"profile":{"powerUps":{"doubleDown":0}}})"));
    zv::Lib::seed(11);
    zv::EventBus::instance()->publish("game.single.levelup.setup", zv::ApiObject());
    zv::EventBus::instance()->publish("game.single.levelup.request", zv::ApiObject());
    ASSERT_TRUE(stepServed([&] { return noted("ended OpponentMatchingScreenState"); }));
    passTheMatchingScreen("matchingScreen.showPictures.usePictures.stop",
                          "matchingScreen.showPictures.usePictures.ended");
    ASSERT_TRUE(stepServed([&] { return answersOpen(); }));
    ASSERT_TRUE(questionScreen().isPowerUpFadedOut(2));

    // Double-downs bought meanwhile, the level-up over; the quiz is left.
    ASSERT_TRUE(server().quizSettings(zv::Session::getSid(),
                                      R"({"profile":{"isLevelUpActive":false,"powerUps":{"doubleDown":3}}})"));
    if (GetParam() == "BackKey") {
        zv::EventBus::instance()->publish("keyboard.back.press", zv::ApiObject());
    } else {
        delegate->applicationDidEnterBackground();
        delegate->applicationWillEnterForeground();
    }
    ASSERT_TRUE(stepServed([&] { return count("ended HomeScreenState") == 2; }));
    EXPECT_EQ(count("quiz.ended"), 0);
    ASSERT_EQ(models().playerProfile.getDoubleDownCount(), 3);

    zv::EventBus::instance()->publish("game.single.setup", zv::ApiObject());
    zv::EventBus::instance()->publish("game.single.start", zv::ApiObject());
    ASSERT_TRUE(stepServed([&] { return count("ended OpponentMatchingScreenState") == 2; }));
    ASSERT_TRUE(stepServed([&] { return count("matchingScreen.showOpponents.ended") == 1; }, 20));
    ASSERT_TRUE(stepServed([&] { return count("ended QSQuestionScreenState") == 2; }));
    ASSERT_TRUE(stepServed([&] { return answersOpen(); }));
    EXPECT_FALSE(questionScreen().isPowerUpFadedOut(2));
    questionScreen().clearJournal();
    ASSERT_TRUE(questionScreen().releasePowerUp(2));
    const std::vector<std::string>& calls = questionScreen().getJournal();
    const auto alerted = [&calls](const std::string& text) {
        return std::find(calls.begin(), calls.end(), "showAlertInTV(" + text + ")") != calls.end();
    };
    EXPECT_TRUE(alerted("Double points for this question!"));
    EXPECT_FALSE(alerted("You don't have a double-down"));
    EXPECT_TRUE(questionScreen().isPowerUpFadedOut(2));
}

INSTANTIATE_TEST_SUITE_P(LeftBy, WholeLevelUpLeftTest, testing::Values("BackKey", "BackgroundReset"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// A whole game with the sound switched on and off in the settings: the
// quiz's ticking, right- and wrong-answer sounds and the win follow it.
class WholeSingleGameSoundTest : public WholeGameFixture, public testing::WithParamInterface<bool> {};

TEST_P(WholeSingleGameSoundTest, TheGamesSoundsFollowTheSoundSetting) {
    const bool soundOn = GetParam();
    launchTo("authorised");
    owner->app.settings.setSoundEnabled(soundOn);
    engine::AudioEngine::getInstance()->clearCalls();
    zv::Lib::seed(11);
    zv::EventBus::instance()->publish("game.single.setup", zv::ApiObject());
    zv::EventBus::instance()->publish("game.single.start", zv::ApiObject());
    ASSERT_TRUE(stepServed([&] { return noted("ended OpponentMatchingScreenState"); }));
    passTheMatchingScreen("matchingScreen.showOpponents.stop", "matchingScreen.showOpponents.ended");
    ASSERT_EQ(playTheQuiz(mixedPlan).size(), 10u);
    ASSERT_TRUE(stepServed([&] { return noted("ended QSResultScreenState"); }, 60));

    std::vector<std::string> played;
    for (const auto& call : engine::AudioEngine::getInstance()->getCalls())
        if (call.op == engine::AudioEngine::Op::PLAY_EFFECT) played.push_back(call.path);
    if (!soundOn) {
        EXPECT_EQ(played, std::vector<std::string>{});
        return;
    }
    for (const char* sound : {"cute_check_2.wav", "microphone_bump.wav", "Ticking - 5s.wav"})
        EXPECT_NE(std::find(played.begin(), played.end(), sound), played.end()) << sound;
}

INSTANTIATE_TEST_SUITE_P(SoundOnAndOff, WholeSingleGameSoundTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });

}  // namespace
