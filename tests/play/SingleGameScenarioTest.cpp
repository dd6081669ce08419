// The single game's own flow and the part it shares with the level-up game,
// driven by the transitions and events the screens and the quiz publish,
// over the root screen's journaling controllers and without a server.
#include "core/app/ModelsCtrl.h"
#include "core/config/Config.h"
#include "core/events/EventBus.h"
#include "core/native/NativeAlert.h"
#include "platform/JavaCallbacks.h"
#include "platform/JavaClasses.h"
#include "quizscreens/QSNextActionLoggedInScreenCtrl.h"
#include "quizscreens/QSResultScreenCtrl.h"
#include "play/SingleGameScenario.h"
#include "quizscreens/OpponentMatchingScreenCtrl.h"
#include "quizscreens/QSQuestionScreenCtrl.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "screens/root/ZVScreens.h"
#include "support/EngineFixture.h"
#include "support/FakeJava.h"

#include "engine/storage/UserDefault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using zv::ApiObject;

class StandInScreens : public zv::ZVScreens {
public:
    std::string getCurrentScreenStateName() override { return current; }
    std::string current = "OpponentMatchingScreenState";
};

class SingleGameScenarioTest : public testing_support::EngineFixture {
protected:
    SingleGameScenarioTest() {
        zv::EventBus::resetForTesting();
        zv::AppScreenCtrl::resetForTesting();
        root = zv::AppScreenCtrl::getInstance()->get();
        zv::ZVScreens::setInstance(&screens);
        zv::ModelsCtrl::install(&models);
        engine::UserDefault::getInstance()->setIntegerForKey("countPlayedGames", 0);
        config()->setCountPlayedGames(0);
        for (const char* name : kHeard) {
            std::string event = name;
            ids.emplace_back(zv::EventBus::instance()->subscribe(event,
                                                                 [this, event](const zv::Event& e) {
                                                                     std::string entry = event;
                                                                     if (event == "screens.makeTransition")
                                                                         entry += ":" + e.getData()["to"].getString();
                                                                     heard.push_back(entry);
                                                                 }),
                             event);
        }
        models.playerProfile.set(R"({"nickname":"me","level":"7","image":"me.png","authLevel":2})");
        models.opponentProfile.set(R"({"nickname":"rival","level":"9"})");
        game = std::make_unique<zv::SingleGameScenario>();
        game->setAnalytics([this](const std::string& name) { analytics.push_back(name); });
    }
    ~SingleGameScenarioTest() override {
        game.reset();
        for (const auto& id : ids) zv::EventBus::instance()->unsubscribe(id.first, id.second);
        config()->setCountPlayedGames(0);
        zv::ModelsCtrl::install(nullptr);
        zv::ZVScreens::setInstance(nullptr);
        zv::AppScreenCtrl::resetForTesting();
        zv::EventBus::resetForTesting();
    }

    static zv::Config* config() { return zv::Config::getInstance(); }
    static void publish(const std::string& name, const ApiObject& data = ApiObject()) {
        zv::EventBus::instance()->publish(name, data);
    }
    void transition(const char* phase, const std::string& from, const std::string& to) {
        ApiObject data;
        data["from"] = from;
        data["to"] = to;
        publish(std::string("screens.makeTransition.") + phase, data);
        if (std::string(phase) == "ended") screens.current = to;
    }
    zv::QSQuestionScreenCtrl& question() { return root->getCtrls().qsQuestionScreenCtrl; }
    zv::OpponentMatchingScreenCtrl& matching() { return root->getCtrls().opponentMatchingScreenCtrl; }
    bool journalHas(const std::vector<std::string>& journal, const std::string& line) const {
        return std::find(journal.begin(), journal.end(), line) != journal.end();
    }
    int count(const std::string& name) const { return static_cast<int>(std::count(heard.begin(), heard.end(), name)); }

    static constexpr const char* kHeard[] = {
        "quiz.prepare_for_two_players", "quiz.start", "block.pawerups", "screens.makeTransition",
        "game.single.start", "show.result.animation",
    };

    StandInScreens screens;
    zv::AppScreen* root = nullptr;
    zv::ModelsCtrl models;
    std::unique_ptr<zv::SingleGameScenario> game;
    std::vector<std::string> heard;
    std::vector<std::string> analytics;
    std::vector<std::pair<int64_t, std::string>> ids;
};

constexpr const char* kAlertSignature =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)"
    "Ljava/lang/String;";

// The result screen is shown and the server's reply is in the models; the
// dialogs go to the recording Java part and are answered by the test.
class SingleGameResultTest : public SingleGameScenarioTest {
protected:
    SingleGameResultTest() {
        zv::NativeAlert::installJavaCallback();
        java.handle(platform::java::kNativeAlertClass, "showNativeAlert", kAlertSignature,
                    [this](const platform::JavaArgs& args) {
                        dialogs.push_back(args[0].asString() + "|" + args[1].asString());
                        return platform::JavaValue::string("alert-" + std::to_string(dialogs.size()));
                    });
        screens.current = "QSResultScreenState";
    }
    ~SingleGameResultTest() override {
        zv::NativeAlert::dismiss();
        platform::clearJavaCallbackHandlers();
    }
    void pressOk() {
        platform::alertDidDismiss(platform::JavaValue::string("alert-" + std::to_string(dialogs.size())), 1);
    }
    // The player as the result screen opened, and the server's answer.
    void arrive(const std::string& before, const std::string& reply, const std::string& updated) {
        models.playerProfile.set(before);
        ApiObject opened;
        opened["from"] = "QSWinLoseScreenState";
        opened["to"] = "QSResultScreenState";
        publish("screens.makeTransition.begun", opened);
        step();
        ApiObject result;
        result.parseJSON(reply);
        models.singleGame.getResultsData().set(result);
        models.singleGame.getUpdatedProfile().parseJSON(updated);
        results().clearJournal();
        heard.clear();
        publish("show.result.animation");
        heard.clear();
    }
    zv::QSResultScreenCtrl& results() { return root->getCtrls().qsResultScreenCtrl; }

    testing_support::FakeJava java;
    std::vector<std::string> dialogs;
};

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
        arrive(R"({"totalPoints":500,"level":"3"})",
               R"({"questionsPoints":90,"bonuses":[{"points":10,"text":"Fast"}]})", c.profile);
        EXPECT_EQ(results().getJournal(),
                  std::vector<std::string>{"transferResultPointsAndShowBonuses(90,+10 Fast)"});
        EXPECT_TRUE(heard.empty());
        step();
        EXPECT_EQ(heard, std::vector<std::string>{c.next});
        EXPECT_TRUE(dialogs.empty());
    }
}

TEST_F(SingleGameResultTest, ReachingTenThousandStopsAt9999AndOffersTheLevelUp) {
    arrive(R"({"authLevel":2,"totalPoints":9950,"level":"3"})", R"({"questionsPoints":120})",
           R"({"authLevel":2,"totalPoints":70,"level":"3","isLevelUpActive":true,"triesLevelUp":"3",)"
           R"("hoursLevelUp":"24"})");
    EXPECT_EQ(results().getJournal(), std::vector<std::string>{"transferResultPointsAndShowBonusesLimited(49)"});
    step();
    EXPECT_EQ(results().getJournal(),
              (std::vector<std::string>{"transferResultPointsAndShowBonusesLimited(49)", "setTotalPoints(0)",
                                        "setLeftPlayerScore(70)"}));
    frames(3);  // the alert reaches the Java part on a later frame
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].substr(0, 5), "Info|");
    EXPECT_NE(dialogs[0].find("10k points"), std::string::npos);
    results().clearJournal();
    pressOk();
    EXPECT_EQ(results().getJournal(), std::vector<std::string>{"transferResultPointsAndShowBonuses(70)"});
    step();
    EXPECT_EQ(heard, std::vector<std::string>{"screens.makeTransition:QSNextActionLoggedInScreenState"});
}

TEST_F(SingleGameResultTest, ANewLevelIsAnnouncedBeforeThePointsAreCounted) {
    arrive(R"({"authLevel":2,"totalPoints":500,"level":"3"})", R"({"questionsPoints":40,"isLevelUpAchieved":true})",
           R"({"authLevel":2,"totalPoints":540,"level":"4","zvModifiers":["withoutLevelUp"]})");
    frames(3);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0], "Congratulations|Congratulations: you reached level 4! Your profile picture is updated "
                          "with your new level number.");
    EXPECT_TRUE(results().getJournal().empty());
    pressOk();
    EXPECT_EQ(results().getJournal(),
              (std::vector<std::string>{"setLeftPlayerLevel(4)", "transferResultPointsAndShowBonuses(40)"}));
    step();
    EXPECT_EQ(heard, std::vector<std::string>{"screens.makeTransition:QSNextActionLoggedInScreenState"});
}

TEST_F(SingleGameResultTest, AResultShownOnAnotherScreenIsOnlyLogged) {
    screens.current = "HomeScreenState";
    arrive(R"({"authLevel":2})", R"({"questionsPoints":40})", R"({"authLevel":2})");
    step();
    EXPECT_TRUE(results().getJournal().empty());
    EXPECT_TRUE(heard.empty());
}

TEST_F(SingleGameResultTest, AResultInBeforeTheTransitionEndsAnimatesAtItsEnd) {
    // No quiz log is stored, so the result counts as in at once.
    ApiObject opened;
    opened["from"] = "QSWinLoseScreenState";
    opened["to"] = "QSResultScreenState";
    publish("screens.makeTransition.begun", opened);
    frames(3);
    EXPECT_EQ(count("show.result.animation"), 0);
    publish("screens.makeTransition.ended", opened);
    EXPECT_EQ(count("show.result.animation"), 1);
}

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
        root->getCtrls().qsNextActionLoggedInScreenCtrl.clearJournal();
        transition("begun", "QSResultScreenState", "QSNextActionLoggedInScreenState");
        step();
        EXPECT_EQ(root->getCtrls().qsNextActionLoggedInScreenCtrl.getJournal(), c.journal) << c.profile;
    }
}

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

TEST(SingleGameAssetQuiz, FileNameTakesTheOrdersCharacterAtTheCounter) {
    EXPECT_EQ(zv::SingleGameScenario::assetQuizFile("31524", 0), "getGame_-3_iphone5.json");
    EXPECT_EQ(zv::SingleGameScenario::assetQuizFile("31524", 4), "getGame_-4_iphone5.json");
}

TEST_F(SingleGameScenarioTest, QuestionScreenIsDressedAndTheQuizStartsWhenItIsInPlace) {
    transition("begun", "OpponentMatchingScreenState", "QSQuestionScreenState");
    // The rules are prepared at once; the screen is dressed on the next frame.
    EXPECT_EQ(count("quiz.prepare_for_two_players"), 1);
    EXPECT_EQ(config()->getCountPlayedGames(), 1);
    step();
    EXPECT_TRUE(journalHas(question().getJournal(), "setLeftPlayerLevel(7)"));
    EXPECT_TRUE(journalHas(question().getJournal(), "setLeftPlayerAvatar(me.png)"));
    EXPECT_EQ(count("quiz.start"), 0);

    transition("ended", "OpponentMatchingScreenState", "QSQuestionScreenState");
    step();
    EXPECT_TRUE(journalHas(question().getJournal(), "showLeftPlayerNickname(me)"));
    EXPECT_TRUE(journalHas(question().getJournal(), "showRightPlayerNickname(rival)"));
    EXPECT_TRUE(journalHas(question().getJournal(), "showLeftPowerUps()"));
    EXPECT_TRUE(journalHas(matching().getJournal(), "clearAvatars()"));
    EXPECT_EQ(count("quiz.start"), 1);
    EXPECT_EQ(count("block.pawerups"), 0);
}

TEST_F(SingleGameScenarioTest, TheThirdGameWaitsForTheTutorialsOkButton) {
    config()->setCountPlayedGames(2);
    transition("begun", "OpponentMatchingScreenState", "QSQuestionScreenState");
    transition("ended", "OpponentMatchingScreenState", "QSQuestionScreenState");
    step();
    EXPECT_TRUE(journalHas(question().getJournal(), "showPowerUpsTutorial()"));
    EXPECT_EQ(count("block.pawerups"), 1);
    EXPECT_EQ(count("quiz.start"), 0);

    question().releaseTutorialOk();
    EXPECT_TRUE(journalHas(question().getJournal(), "hidePowerUpsTutorial()"));
    EXPECT_EQ(count("quiz.start"), 1);
}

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
        EXPECT_EQ(count("screens.makeTransition:QSWinLoseScreenState"), 0);
        step();  // the buttons slide out
        EXPECT_EQ(question().getJournal(), (std::vector<std::string>{"hideRightPowerUps()", "hideLeftPowerUps()"}));
        step();  // and have gone
        EXPECT_EQ(count("screens.makeTransition:QSWinLoseScreenState"), 1) << c.analytics;
    }
}

TEST_F(SingleGameScenarioTest, CopyCatShowsTheAlertAtOnce) {
    publish("question.player.powerup.copy_cat");
    EXPECT_TRUE(journalHas(question().getJournal(), "showAlertInTV(Copying your opponent!)"));
}

TEST_F(SingleGameScenarioTest, MatchingScreenSearchesAndItsEndLeadsToTheQuestionScreen) {
    transition("begun", "HomeScreenState", "OpponentMatchingScreenState");
    step();
    EXPECT_TRUE(journalHas(matching().getJournal(), "setMode(2)"));
    publish("matchingScreen.showOpponents.ended");
    EXPECT_EQ(count("screens.makeTransition:QSQuestionScreenState"), 0);
    step();
    EXPECT_EQ(count("screens.makeTransition:QSQuestionScreenState"), 1);
}

TEST_F(SingleGameScenarioTest, AStockQuizNoLongerAwaitedSendsThePlayerHome) {
    // A cancel empties the awaited id, so any refreshed quiz is stale.
    for (const char* cancel : {"back.button.pressed.on.load.quiz", "clear.on.resume", "network.fail.on.load.quiz"}) {
        heard.clear();
        publish(cancel);
        ApiObject game;
        game.parseJSON(R"({"quiz":{"id":"812"}})");
        publish("cached.quiz.updated", game);
        EXPECT_EQ(count("screens.makeTransition:HomeScreenState"), 1) << cancel;
    }
}

}  // namespace
