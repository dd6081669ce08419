// Two friends play a whole two-round game on one client, logging in as
// each in turn, against the fake game server on the virtual clock: A opens
// the first round alone, B answers it against A's replayed answers to the
// win/lose screen and the counted result, B's rematch opens the second
// round, and A answers that one to the two-round result.
#include "../WholeGameFixture.h"

#include "play/PlayWithFriendScenario.h"
#include "quizscreens/QSNextActionLoggedInScreenView.h"
#include "core/flow/ZVScreens.h"
#include "ui/CommonButton.h"
#include "ui/LabelRichTTF.h"
#include "ui/score/FlipScore.h"

#include "engine/base/Rect.h"
#include "app/root/AppScreenView.h"
#include "app/root/AppScreenViewCtrls.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using whole_game_test::Press;
using whole_game_test::WholeGameFixture;

constexpr const char* kPassword = "secret-pass-1";

class TwoFriendsWholeGameTest : public WholeGameFixture {
protected:
    void SetUp() override {
        WholeGameFixture::SetUp();
        // A shorter look at each answer: four whole quizzes stay within a test's time.
        savedExplanationTime = zv::Config::getInstance()->explanationTime;
        zv::Config::getInstance()->explanationTime = 1.0f;
    }
    void TearDown() override {
        zv::Config::getInstance()->explanationTime = savedExplanationTime;
        friendEvents.reset();
        WholeGameFixture::TearDown();
    }

    // Runs `call` with a success and a failure callback until one of them ran.
    bool served(const std::function<void(const zv::Callback&, const zv::Callback&)>& call) {
        int outcome = 0;
        call([&outcome](void*) { outcome = 1; }, [&outcome](void*) { outcome = 2; });
        return stepServed([&] { return outcome != 0; }, 60) && outcome == 1;
    }

    // An account of the server's world made from the session's guest: signed
    // up, verified and named. Its user id.
    std::string signUp(const std::string& email, const std::string& name) {
        zv::Session& session = models().session;
        EXPECT_TRUE(served([&](const zv::Callback& ok, const zv::Callback& fail) {
            session.registerByEmail(email, kPassword, ok, fail, fail);
        })) << email;
        EXPECT_TRUE(server().verifyAccount(email)) << email;
        EXPECT_TRUE(served([&](const zv::Callback& ok, const zv::Callback& fail) {
            session.updateUsername(name, ok, fail);
        })) << name;
        EXPECT_TRUE(served([&](const zv::Callback& ok, const zv::Callback& fail) {
            models().playerProfile.load(ok, fail);
        }));
        return models().playerProfile.getId();
    }

    // The client logs in as that account and loads its profile and games.
    void logIn(const std::string& email, const std::string& id) {
        zv::Session& session = models().session;
        ASSERT_TRUE(served([&](const zv::Callback& ok, const zv::Callback& fail) {
            session.login(email, kPassword, ok, fail, fail, fail, fail);
        })) << email;
        ASSERT_TRUE(served([&](const zv::Callback& ok, const zv::Callback& fail) {
            models().playerProfile.load(ok, fail);
        }));
        ASSERT_TRUE(served([&](const zv::Callback& ok, const zv::Callback& fail) { models().games.load(ok, fail); }));
        ASSERT_EQ(models().playerProfile.getId(), id);
    }

    // The record of this player's game against `friendId` in the games list.
    zv::ApiObject gameAgainst(const std::string& friendId) {
        for (const zv::GameModel& game : models().games.getGames())
            if (game.getOpponent().getId() == friendId) return game.getGameData();
        ADD_FAILURE() << "no game against " << friendId;
        return zv::ApiObject();
    }

    // The quiz's "quiz.ended" points of the player, from the journal.
    int endedPlayerPoints() const {
        int player = -1;
        int opponent = -1;
        for (const std::string& entry : journal)
            if (entry.rfind("points ", 0) == 0) std::sscanf(entry.c_str(), "points %d:%d", &player, &opponent);
        return player;
    }

    // A turn's presses by question: "R" right, "W" wrong, "-" left to time out.
    static std::function<std::string(int)> plan(const char* presses) {
        return [presses](int q) {
            const char press = presses[q];
            return press == '-' ? std::string() : std::string(1, press);
        };
    }

    // The win/lose label the screen was given last.
    std::string winLoseLabel() {
        std::string label;
        for (const std::string& line : root().getCtrls().qsWinLoseScreenCtrl.getJournal())
            if (line.rfind("setQuizResultLabel(", 0) == 0) label = line;
        return label;
    }

    void leaveTurn() {
        // Nothing of this turn is still to be sent.
        ASSERT_TRUE(settle());
        EXPECT_TRUE(quizLogFiles().empty());
        EXPECT_EQ(count("Network.fail"), 0);
    }

    class FriendEvents : public zv::Scenario {
    public:
        explicit FriendEvents(std::vector<std::string>& journal) {
            for (const char* name : {"game.with.friend.show_results", "game.with.friend.show_results_of_declined_game",
                                     "quiz.playing.ended", "play.with.friend.again", "quiz.init.with_friend"})
                on(name, [&journal, name](const zv::Event&) { journal.push_back(name); });
        }
    };
    std::unique_ptr<FriendEvents> friendEvents;
    float savedExplanationTime = 0;
};

// An accepted log's answer time of one item, in ms.
long long answerTime(const rapidjson::Value& item) {
    const std::string begin = item["questionBeginTimestamp"].GetString();
    const std::string answer = item["answerTimestamp"].GetString();
    return std::stoll(answer) - std::stoll(begin);
}

std::string quizOf(const rapidjson::Value& accepted) {
    const rapidjson::Value& id = accepted["idQuiz"];
    return id.IsString() ? id.GetString() : std::to_string(id.GetInt64());
}

// The second player's replayed opponent answers the first player's ids at
// that player's times.
void expectReplayed(const rapidjson::Value& firstEntry, const rapidjson::Value& secondEntry) {
    const rapidjson::Value& first = firstEntry["myLog"]["items"];
    const rapidjson::Value& replayed = secondEntry["opponentsLog"]["items"];
    std::map<std::string, const rapidjson::Value*> byQuestion;
    for (const rapidjson::Value& item : replayed.GetArray()) byQuestion[item["idQuestion"].GetString()] = &item;
    ASSERT_EQ(first.Size(), 10u);
    int answered = 0;
    for (const rapidjson::Value& item : first.GetArray()) {
        const std::string question = item["idQuestion"].GetString();
        const std::string id = item["idAnswer"].GetString();
        auto found = byQuestion.find(question);
        if (found == byQuestion.end()) {
            // A question the first player left unanswered may be missing.
            EXPECT_EQ(id, "") << question;
            continue;
        }
        EXPECT_EQ(std::string((*found->second)["idAnswer"].GetString()), id) << question;
        if (id.empty()) continue;
        ++answered;
        EXPECT_EQ(answerTime(*found->second), answerTime(item)) << question;
    }
    EXPECT_GE(answered, 8);
}

TEST_F(TwoFriendsWholeGameTest, TwoFriendsPlayBothRoundsOfAGameOnOneClient) {
    launchTo("authorised");
    friendEvents = std::make_unique<FriendEvents>(journal);
    const std::string a = signUp("anna@example.org", "Anna");
    ASSERT_TRUE(served([&](const zv::Callback& ok, const zv::Callback& fail) { models().session.logout(ok, fail); }));
    const std::string b = signUp("bert@example.org", "Bert");
    ASSERT_FALSE(a.empty());
    ASSERT_NE(a, b);
    // Rounds of 8 s questions: a question left to time out costs less.
    ASSERT_TRUE(server().quizSettings(zv::Session::getSid(), R"({"timeout":8000})"));

    // Round 1, A first: matching, ten questions alone, the waiting text.
    logIn("anna@example.org", a);
    journal.clear();
    zv::ApiObject bert;
    bert["id"] = b;
    bert["userName"] = "Bert";
    bert["level"] = 1;
    zv::EventBus::instance()->publish("game.with.friend.setup", zv::ApiObject());
    zv::EventBus::instance()->publish("game.with.friend.startnew", bert);
    ASSERT_TRUE(stepServed([&] { return noted("ended OpponentMatchingScreenState"); }));
    passTheMatchingScreen("matchingScreen.showPictures.usePictures.stop",
                          "matchingScreen.showPictures.usePictures.ended");
    step();

    const std::vector<Press> a1 = playTheQuiz(plan("RWRRRRWR-R"), "friends-round1-first");
    ASSERT_EQ(a1.size(), 10u);
    const int a1Points = endedPlayerPoints();
    EXPECT_GT(a1Points, 0);
    ASSERT_TRUE(stepServed([&] { return noted("ended QSNextActionLoggedInScreenState"); }, 60));
    zv::QSNextActionLoggedInScreenView& next = root().getViews().qsNextActionLoggedInScreenView;
    frames(60);  // the text has faded in
    EXPECT_EQ(next.getFreeText()->getString(), zv::PlayWithFriendScenario::kWaitingText);
    EXPECT_TRUE(next.getFreeText()->isVisible());
    EXPECT_FLOAT_EQ(next.getFreeText()->getPositionX(), next.getScreenWidgets().getPositions()[4].x);
    EXPECT_EQ(next.getTotalScore()->getValueStr(), models().playerProfile.getTotalPointsStr());
    screenshot("friends-round1-waiting");
    EXPECT_FALSE(noted("ended QSWinLoseScreenState"));
    leaveTurn();

    // Round 1, B second against A's answers: win/lose, the counted result.
    logIn("bert@example.org", b);
    const int bTotalBefore = models().playerProfile.getTotalPoints();
    const zv::ApiObject challenged = gameAgainst(a);
    EXPECT_EQ(challenged["stage"].getString(), "challenged");
    journal.clear();
    zv::EventBus::instance()->publish("game.with.friend.setup", zv::ApiObject());
    zv::EventBus::instance()->publish("game.with.friend.continue", challenged);
    ASSERT_TRUE(stepServed([&] { return noted("ended OpponentMatchingScreenState"); }));
    passTheMatchingScreen("matchingScreen.showPictures.usePictures.stop",
                          "matchingScreen.showPictures.usePictures.ended");
    step();
    EXPECT_TRUE(noted("quiz.init.with_friend"));
    const std::vector<Press> b1 = playTheQuiz(plan("RRRRWRRRRR"));
    ASSERT_EQ(b1.size(), 10u);
    const int b1Points = endedPlayerPoints();
    EXPECT_GT(b1Points, a1Points);
    ASSERT_TRUE(stepServed([&] { return noted("ended QSWinLoseScreenState"); }, 60));
    screenshot("friends-round1-win-lose");
    EXPECT_EQ(winLoseLabel(), "setQuizResultLabel(You Won!)");
    ASSERT_TRUE(stepServed([&] { return noted("ended QSResultScreenState"); }, 30));
    ASSERT_TRUE(stepServed([&] { return noted("ended QSNextActionLoggedInScreenState"); }, 60));
    screenshot("friends-round1-next-action");
    EXPECT_EQ(models().friendGame.getResultsData().getPlayerPoints(), b1Points);
    EXPECT_EQ(models().friendGame.getResultsData().getOpponentsPoints(), a1Points);
    EXPECT_GT(models().playerProfile.getTotalPoints(), bTotalBefore);
    EXPECT_TRUE(alerts.empty());
    ASSERT_TRUE(next.hasWidgets());
    EXPECT_EQ(next.getMainButton()->getAnswerLabel()->getString(), "Play Anna again");
    leaveTurn();

    // B's rematch, tapped: round 2 of the same game, B first and alone.
    journal.clear();
    const zv::CommonButton* again = next.getMainButton();
    const engine::Rect box = again->getBoundingBox();
    tap(again->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY())));
    ASSERT_TRUE(stepServed([&] { return noted("ended OpponentMatchingScreenState"); }));
    EXPECT_TRUE(noted("play.with.friend.again"));
    passTheMatchingScreen("matchingScreen.showPictures.usePictures.stop",
                          "matchingScreen.showPictures.usePictures.ended");
    step();
    // The client's third game: the power-ups tutorial first, its OK starts the quiz.
    EXPECT_FALSE(noted("quiz.start"));
    frames(90);
    questionScreen().releaseTutorialOk();
    EXPECT_TRUE(noted("quiz.start"));
    EXPECT_EQ(models().friendGame.getId(), challenged["id"].getString());
    const std::vector<Press> b2 = playTheQuiz(plan("RRWRR-RRWR"));
    ASSERT_EQ(b2.size(), 10u);
    const int b2Points = endedPlayerPoints();
    ASSERT_TRUE(stepServed([&] { return noted("ended QSNextActionLoggedInScreenState"); }, 60));
    EXPECT_FALSE(noted("ended QSWinLoseScreenState"));
    leaveTurn();

    // Round 2, A second: win/lose and the two-round result.
    logIn("anna@example.org", a);
    const zv::ApiObject second = gameAgainst(b);
    EXPECT_EQ(second["stage"].getString(), "challenged");
    EXPECT_EQ(second["roundNum"].getInt(), 2);
    journal.clear();
    zv::EventBus::instance()->publish("game.with.friend.setup", zv::ApiObject());
    zv::EventBus::instance()->publish("game.with.friend.continue", second);
    ASSERT_TRUE(stepServed([&] { return noted("ended OpponentMatchingScreenState"); }));
    passTheMatchingScreen("matchingScreen.showPictures.usePictures.stop",
                          "matchingScreen.showPictures.usePictures.ended");
    step();
    const std::vector<Press> a2 = playTheQuiz(plan("RRWRRWRWR-"));
    ASSERT_EQ(a2.size(), 10u);
    const int a2Points = endedPlayerPoints();
    EXPECT_LT(a2Points, b2Points);
    ASSERT_TRUE(stepServed([&] { return noted("ended QSWinLoseScreenState"); }, 60));
    ASSERT_TRUE(stepServed([&] { return noted("ended QSResultScreenState"); }, 30));
    ASSERT_TRUE(stepServed([&] { return noted("ended QSNextActionLoggedInScreenState"); }, 60));
    screenshot("friends-round2-next-action");
    EXPECT_EQ(winLoseLabel(), "setQuizResultLabel(You lost)");
    EXPECT_EQ(next.getMainButton()->getAnswerLabel()->getString(), "Play Bert again");
    leaveTurn();

    // The final results hold both rounds from A's side.
    const zv::ApiObject& results = models().friendGame.getResultsData().getData();
    ASSERT_TRUE(results.isKeySet("rounds"));
    ASSERT_EQ(results["rounds"].size(), 2u);
    EXPECT_EQ(results["rounds"][0]["questionsPoints"].getInt(), a1Points);
    EXPECT_EQ(results["rounds"][0]["opponentQuestionsPoints"].getInt(), b1Points);
    EXPECT_EQ(results["rounds"][1]["questionsPoints"].getInt(), a2Points);
    EXPECT_EQ(results["rounds"][1]["opponentQuestionsPoints"].getInt(), b2Points);

    // The logs the server took, in play order: A1, B1, B2, A2, each
    // matching its presses and scored as the client counted it.
    rapidjson::Document logs = quizLogs();
    ASSERT_TRUE(logs.IsObject());
    EXPECT_EQ(logs["refusals"].Size(), 0u);
    ASSERT_EQ(logs["accepted"].Size(), 4u);
    const rapidjson::Value& accepted = logs["accepted"];
    const std::vector<Press>* presses[] = {&a1, &b1, &b2, &a2};
    const int points[] = {a1Points, b1Points, b2Points, a2Points};
    for (rapidjson::SizeType i = 0; i < 4; ++i) {
        expectLogMatches(accepted[i]["entry"]["myLog"], *presses[i]);
        EXPECT_EQ(accepted[i]["result"]["questionsPoints"].GetInt(), points[i]) << i;
    }
    EXPECT_EQ(quizOf(accepted[0]), quizOf(accepted[1]));
    EXPECT_EQ(quizOf(accepted[2]), quizOf(accepted[3]));
    EXPECT_NE(quizOf(accepted[0]), quizOf(accepted[2]));
    expectReplayed(accepted[0]["entry"], accepted[1]["entry"]);
    expectReplayed(accepted[2]["entry"], accepted[3]["entry"]);

    // A opens the finished game again from the games list: busy, then the
    // win/lose screen without the header and the bottom menu, after 4 s the
    // result screen without asking for the results again.
    ASSERT_TRUE(served([&](const zv::Callback& ok, const zv::Callback& fail) { models().games.load(ok, fail); }));
    const zv::ApiObject finished = gameAgainst(b);
    EXPECT_EQ(finished["stage"].getString(), "results");
    journal.clear();
    zv::ApiObject home;
    home["to"] = "HomeScreenState";
    zv::EventBus::instance()->publish("screens.makeTransition", home);
    ASSERT_TRUE(stepServed([&] { return noted("ended HomeScreenState"); }, 30));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(root().getCtrls().headerCtrl.isShown());
    EXPECT_TRUE(root().getCtrls().footerCtrl.isShown());
    ASSERT_TRUE(server().reset());
    journal.clear();
    zv::EventBus::instance()->publish("game.with.friend.setup", zv::ApiObject());
    zv::EventBus::instance()->publish("game.with.friend.show_results.from_game_list", finished);
    EXPECT_TRUE(root().getCtrls().busyScreenCtrl.isShowing());
    ASSERT_TRUE(stepServed([&] { return noted("ended QSWinLoseScreenState"); }, 30));
    EXPECT_FALSE(root().getCtrls().headerCtrl.isShown());
    EXPECT_FALSE(root().getCtrls().footerCtrl.isShown());
    ASSERT_TRUE(stepServed([&] { return noted("game.with.friend.show_results_of_declined_game"); }, 10));
    EXPECT_FALSE(root().getCtrls().busyScreenCtrl.isShowing());
    ASSERT_TRUE(stepServed([&] { return noted("ended QSResultScreenState"); }, 30));
    // A late second request for these results, as a replaced game's 4 s
    // timer sends it, is absorbed on the result screen...
    zv::EventBus::instance()->publish("game.with.friend.show_results_of_declined_game", finished);
    ASSERT_TRUE(stepServed([&] { return noted("ended QSNextActionLoggedInScreenState"); }, 60));
    EXPECT_EQ(count("show.result.animation"), 1);
    // ... and changes nothing once the next-action screen is shown.
    zv::EventBus::instance()->publish("game.with.friend.show_results_of_declined_game", finished);
    frames(120);
    EXPECT_EQ(zv::ZVScreens::getInstance()->getCurrentScreenStateName(), "QSNextActionLoggedInScreenState");
    EXPECT_EQ(count("ended QSResultScreenState"), 2);  // the first, and the absorbed one at once
    EXPECT_EQ(count("show.result.animation"), 1);
    EXPECT_EQ(server().count("GameWithFriend.getGameResults"), 1u);
    EXPECT_EQ(count("Network.fail"), 0);

    // A friend's name too long for the main button is cut to fit its
    // caption, measured on the built screen; " again" follows the cut.
    std::string text = models().friendGame.getGameData().getJSONString();
    const std::string name = R"("userName":"Bert")";
    ASSERT_NE(text.find(name), std::string::npos);
    text.replace(text.find(name), name.size(), R"("userName":"Bartholomew Maximilian Fitzgerald-Ostrowski")");
    zv::ApiObject renamed;
    renamed.parseJSON(text);
    models().friendGame.setGameData(renamed);
    zv::ApiObject toNext;
    toNext["from"] = "QSResultScreenState";
    toNext["to"] = "QSNextActionLoggedInScreenState";
    zv::EventBus::instance()->publish("screens.makeTransition.begun", toNext);
    const std::string caption = next.getMainButton()->getAnswerLabel()->getString();
    EXPECT_EQ(caption.rfind("Play Barth", 0), 0u) << caption;
    EXPECT_GE(caption.size(), std::string("...again").size());
    EXPECT_EQ(caption.substr(caption.size() - 9), "... again") << caption;
    frames(10);
    screenshot("friends-long-name-next-action");
}

}  // namespace
