// The game with a friend against the fake game server: the end of the
// round for the player who opens it (and its failed reload), and the
// results counted into the total up to the level-up limit.
#include "../game/GameServerFixture.h"

#include "game/models/ModelsCtrl.h"
#include "core/native/NativeAlert.h"
#include "platform/JavaCallbacks.h"
#include "platform/JavaClasses.h"
#include "play/PlayWithFriendOneRoundScenario.h"
#include "quizscreens/QSNextActionLoggedInScreenCtrl.h"
#include "quizscreens/QSResultScreenCtrl.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "core/flow/ZVScreens.h"
#include "support/FakeJava.h"
#include "support/LogCapture.h"

#include "engine/scene/Scene.h"
#include "app/root/AppScreenViewCtrls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using zv::ApiObject;

class StandInScreens : public zv::ZVScreens {
public:
    std::string getCurrentScreenStateName() override { return current; }
    std::string current = "QSQuestionScreenState";
};

constexpr const char* kAlertSignature =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)"
    "Ljava/lang/String;";

class PlayWithFriendServerTest : public game_test::GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        zv::AppScreenCtrl::resetForTesting();
        root = zv::AppScreenCtrl::getInstance()->get();
        // Running, so that the busy overlay's exit ends.
        scene()->addChild(root);
        zv::ZVScreens::setInstance(&screens);
        models = std::make_unique<zv::ModelsCtrl>(api);
        zv::ModelsCtrl::install(models.get());
        transitions = record("screens.makeTransition");
        zv::NativeAlert::installJavaCallback();
        java.handle(platform::java::kNativeAlertClass, "showNativeAlert", kAlertSignature,
                    [this](const platform::JavaArgs& args) {
                        dialogs.push_back(args[0].asString() + "|" + args[1].asString());
                        return platform::JavaValue::string("alert-" + std::to_string(dialogs.size()));
                    });
        game = std::make_unique<zv::PlayWithFriendOneRoundScenario>();
        game->setAnalytics([](const std::string&) {});
    }
    void TearDown() override {
        game.reset();
        zv::NativeAlert::dismiss();
        platform::clearJavaCallbackHandlers();
        transitions.reset();
        settle();
        pump();
        zv::ModelsCtrl::install(nullptr);
        models.reset();
        zv::ZVScreens::setInstance(nullptr);
        root->removeFromParent();
        zv::AppScreenCtrl::resetForTesting();
        GameServerFixture::TearDown();
    }
    void pressOk() {
        platform::alertDidDismiss(platform::JavaValue::string("alert-" + std::to_string(dialogs.size())), 1);
    }
    static void transition(const char* phase, const std::string& from, const std::string& to) {
        ApiObject data;
        data["from"] = from;
        data["to"] = to;
        zv::EventBus::instance()->publish(std::string("screens.makeTransition.") + phase, data);
    }
    bool askedFor(const std::string& to) const {
        return std::any_of(transitions->events.begin(), transitions->events.end(),
                           [&](const ApiObject& e) { return e["to"].getString() == to; });
    }
    bool busy() { return root->getCtrls().busyScreenCtrl.isShowing(); }
    static ApiObject json(const std::string& text) {
        ApiObject data;
        data.parseJSON(text);
        return data;
    }
    // The round's quiz played and logged; the server takes its result.
    void endQuiz() {
        models->friendGame.setGameData(json(R"({"id":"g1","stage":"wait","friend":{"id":"f1","userName":"Kim"}})"));
        models->friendGame.processGameRoundData(
            json(R"({"quiz":{"id":4801,"questions":[]},"timeout":15000,"winImage":"","loseImage":""})"), {}, {});
        logQuiz("4801", {{"q1", "a1"}});
        ASSERT_TRUE(server.replyResult("Game.sendQuizLogs", R"({"code":1})", 1));
        zv::EventBus::instance()->publish("quiz.ended", json(R"({"playerPoints":60,"opponentPoints":0})"));
    }
    zv::QSResultScreenCtrl& results() { return root->getCtrls().qsResultScreenCtrl; }
    bool journalHas(const std::string& prefix) {
        const auto& journal = results().getJournal();
        return std::any_of(journal.begin(), journal.end(),
                           [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    }

    StandInScreens screens;
    zv::AppScreen* root = nullptr;
    std::unique_ptr<zv::ModelsCtrl> models;
    std::unique_ptr<zv::PlayWithFriendOneRoundScenario> game;
    std::unique_ptr<game_test::Recording> transitions;
    testing_support::FakeJava java;
    std::vector<std::string> dialogs;
};

// The player who opens the round: busy while sent and reloaded, then the
// next-action screen.
TEST_F(PlayWithFriendServerTest, TheFirstPlayerWaitsOnTheNextActionScreen) {
    endQuiz();
    EXPECT_TRUE(busy());
    ASSERT_TRUE(waitFor([&] { return askedFor("QSNextActionLoggedInScreenState"); }, std::chrono::seconds(30)));
    advance(1.0);
    EXPECT_FALSE(busy());
    EXPECT_GE(server.count("GameWithFriend.getCurrentGames"), 1u);
    EXPECT_GE(server.count("Tips.getTips"), 1u);
}

// A failed reload takes the busy overlay away and goes nowhere.
TEST_F(PlayWithFriendServerTest, AFailedReloadHidesTheBusyOverlay) {
    ASSERT_TRUE(server.replyResult("GameWithFriend.getCurrentGames", "{}", 1));
    endQuiz();
    EXPECT_TRUE(busy());
    ASSERT_TRUE(waitFor([&] { return server.count("GameWithFriend.getCurrentGames") >= 1; }, std::chrono::seconds(30)));
    settle();
    pump();
    advance(1.0);
    EXPECT_FALSE(busy());
    EXPECT_FALSE(askedFor("QSNextActionLoggedInScreenState"));
    EXPECT_FALSE(askedFor("QSWinLoseScreenState"));
}

// 9,950 points, 80 answer points and a 20-point bonus: 49 fit below the
// limit, the 10,000th point opens the level-up, 30 and the bonus follow
// from 0 after the dialog, then the next-action screen.
TEST_F(PlayWithFriendServerTest, PointsOverTheLimitAreCountedFromZeroAfterTheLevelUpDialog) {
    models->playerProfile.set(R"({"authLevel":2,"totalPoints":9950,"isLevelUpActive":false,"level":3})");
    ASSERT_TRUE(server.replyResult(
        "GameWithFriend.getGameResults",
        R"({"rounds":[{"questionsPoints":80,"opponentQuestionsPoints":40}],"bonuses":[{"points":20,"text":"Win"}],)"
        R"("isLevelUpAchieved":false,"updatedProfile":{"authLevel":2,"totalPoints":10050,"isLevelUpActive":true,)"
        R"("level":3}})"));
    auto animation = record("show.result.animation");
    zv::EventBus::instance()->publish("game.with.friend.show_results_of_declined_game",
                                      json(R"({"id":"g1","stage":"results","friend":{"id":"f1","userName":"Kim"}})"));
    EXPECT_TRUE(askedFor("QSResultScreenState"));
    screens.current = "QSResultScreenState";
    transition("begun", "QSWinLoseScreenState", "QSResultScreenState");
    transition("ended", "QSWinLoseScreenState", "QSResultScreenState");
    ASSERT_TRUE(waitFor([&] { return !animation->events.empty(); }, std::chrono::seconds(30)));
    EXPECT_EQ(server.count("GameWithFriend.getGameResults"), 1u);
    EXPECT_TRUE(journalHas("transferResultPointsAndShowBonusesLimited(")) << results().getJournal().back();
    ASSERT_TRUE(waitFor([&] { return !dialogs.empty(); }, std::chrono::seconds(30)));
    EXPECT_EQ(dialogs[0].substr(0, 5), "Info|");
    EXPECT_TRUE(journalHas("setTotalPoints(0)"));
    EXPECT_TRUE(journalHas("setLeftPlayerScore(30)"));
    results().clearJournal();
    pressOk();
    ASSERT_TRUE(waitFor([&] { return journalHas("transferResultPointsAndShowBonuses("); }, std::chrono::seconds(5)));
    EXPECT_TRUE(journalHas("transferResultPointsAndShowBonuses(30")) << results().getJournal()[0];
    ASSERT_TRUE(waitFor([&] { return askedFor("QSNextActionLoggedInScreenState"); }, std::chrono::seconds(30)));
}

// Results after which the level-up has ended are counted as usual and lead
// to the next-action screen.
TEST_F(PlayWithFriendServerTest, ResultsThatEndTheLevelUpAreCountedAsUsual) {
    models->playerProfile.set(R"({"authLevel":2,"totalPoints":500,"isLevelUpActive":true,"level":3})");
    ASSERT_TRUE(server.replyResult(
        "GameWithFriend.getGameResults",
        R"({"rounds":[{"questionsPoints":80,"opponentQuestionsPoints":40}],"bonuses":[],"isLevelUpAchieved":false,)"
        R"("updatedProfile":{"authLevel":2,"totalPoints":580,"isLevelUpActive":false,"level":3}})"));
    zv::EventBus::instance()->publish("game.with.friend.show_results_of_declined_game",
                                      json(R"({"id":"g1","stage":"results","friend":{"id":"f1","userName":"Kim"}})"));
    screens.current = "QSResultScreenState";
    transition("begun", "QSWinLoseScreenState", "QSResultScreenState");
    transition("ended", "QSWinLoseScreenState", "QSResultScreenState");
    ASSERT_TRUE(waitFor([&] { return journalHas("transferResultPointsAndShowBonuses("); }, std::chrono::seconds(30)));
    EXPECT_FALSE(journalHas("transferResultPointsAndShowBonusesLimited("));
    EXPECT_TRUE(dialogs.empty());
    ASSERT_TRUE(waitFor([&] { return askedFor("QSNextActionLoggedInScreenState"); }, std::chrono::seconds(30)));
}

// Results from the games list: busy, then the win/lose screen without the
// header and bottom menu; a failed load only takes the overlay away. From a
// notification a failure goes home.
TEST_F(PlayWithFriendServerTest, ResultsFromTheListOrANotificationOnSuccessAndFailure) {
    const struct {
        const char* event;
        bool fails;
        const char* goesTo;
        const char* staysOff;
        bool notification;
    } cases[] = {
        {"game.with.friend.show_results.from_game_list", false, "QSWinLoseScreenState", "HomeScreenState", false},
        {"game.with.friend.show_results.from_game_list", true, "", "QSWinLoseScreenState", false},
        {"game.with.friend.show_results.from_notification_open_app", false, "QSWinLoseScreenState", "HomeScreenState",
         true},
        {"game.with.friend.show_results.from_notification_open_app", true, "HomeScreenState", "QSWinLoseScreenState",
         true},
    };
    for (const auto& c : cases) {
        const std::string label = std::string(c.event) + (c.fails ? " failing" : "");
        transitions->events.clear();
        game = std::make_unique<zv::PlayWithFriendOneRoundScenario>();
        if (c.fails)
            ASSERT_TRUE(server.drop("GameWithFriend.getGameResults"));
        else
            ASSERT_TRUE(server.replyResult("GameWithFriend.getGameResults",
                                           R"({"rounds":[{"questionsPoints":70,"opponentQuestionsPoints":70}]})", 1));
        testing_support::LogCapture log;
        zv::EventBus::instance()->publish(c.event, json(R"({"id":"g1","stage":"results"})"));
        // Busy while loading, from the games list only.
        EXPECT_EQ(busy(), !c.notification) << label;
        ASSERT_TRUE(waitFor(
            [&] {
                return c.fails ? log.contains("the results did not load") : askedFor("QSWinLoseScreenState");
            },
            std::chrono::seconds(60)))
            << label;
        settle();
        pump();
        advance(1.0);
        EXPECT_FALSE(busy()) << label;
        if (*c.goesTo) {
            EXPECT_TRUE(askedFor(c.goesTo)) << label;
        }
        EXPECT_FALSE(askedFor(c.staysOff)) << label;
        ASSERT_TRUE(server.reset());
    }
}

// The 4 s win/lose timer of a finished round publishes the results once;
// a new game begun within those seconds (a rematch) stops it. (The base
// game alone: the one-round game hands off after 2 s of its own.)
TEST_F(PlayWithFriendServerTest, TheWinLoseTimerIsStoppedByAGameBegunBeforeItFires) {
    game.reset();
    for (const bool rematch : {false, true}) {
        auto base = std::make_unique<zv::PlayWithFriendScenario>();
        base->setAnalytics([](const std::string&) {});
        auto results = record("game.with.friend.show_results_of_declined_game");
        root->getCtrls().qsWinLoseScreenCtrl.clearJournal();
        models->friendGame.setGameData(json(R"({"id":"g1","stage":"results","friend":{"id":"f1","userName":"Kim"}})"));
        screens.current = "QSWinLoseScreenState";
        transition("begun", "QSQuestionScreenState", "QSWinLoseScreenState");
        transition("ended", "QSQuestionScreenState", "QSWinLoseScreenState");
        const auto pictureShown = [&] {
            for (const std::string& line : root->getCtrls().qsWinLoseScreenCtrl.getJournal())
                if (line.rfind("showImage(", 0) == 0) return true;
            return false;
        };
        ASSERT_TRUE(waitFor(pictureShown, std::chrono::seconds(30))) << rematch;
        advance(2.0);
        EXPECT_TRUE(results->events.empty()) << rematch;
        if (rematch) {
            zv::EventBus::instance()->publish("game.with.friend.startnew", json(R"({"id":"f1","userName":"Kim"})"));
            screens.current = "OpponentMatchingScreenState";
        }
        advance(3.0);
        EXPECT_EQ(results->events.size(), rematch ? 0u : 1u) << rematch;
        settle();
        pump();
    }
}

// The result screen counts once both its transition has ended and the
// results, tips and games are in, in either order; results loaded from the
// games list are not asked for again.
TEST_F(PlayWithFriendServerTest, TheCountWaitsForTheScreenAndTheLoadsInEitherOrder) {
    const ApiObject game1 = json(R"({"id":"g1","stage":"results","friend":{"id":"f1","userName":"Kim"}})");
    for (const bool preloaded : {false, true}) {
        for (const bool screenFirst : {false, true}) {
            const std::string label = std::string(preloaded ? "preloaded" : "fresh") + (screenFirst ? ", screen first" : "");
            ASSERT_TRUE(server.reset());
            ASSERT_TRUE(server.replyResult("GameWithFriend.getGameResults",
                                           R"({"rounds":[{"questionsPoints":70,"opponentQuestionsPoints":50}]})"));
            models->playerProfile.set(R"({"authLevel":2,"totalPoints":500,"isLevelUpActive":false,"level":3})");
            game = std::make_unique<zv::PlayWithFriendOneRoundScenario>();
            game->setAnalytics([](const std::string&) {});
            transitions->events.clear();
            auto animation = record("show.result.animation");
            if (preloaded) {
                zv::EventBus::instance()->publish("game.with.friend.show_results.from_game_list", game1);
                ASSERT_TRUE(waitFor([&] { return askedFor("QSWinLoseScreenState"); }, std::chrono::seconds(30)))
                    << label;
            }
            zv::EventBus::instance()->publish("game.with.friend.show_results_of_declined_game", game1);
            ASSERT_TRUE(askedFor("QSResultScreenState")) << label;
            screens.current = "QSResultScreenState";
            transition("begun", "QSWinLoseScreenState", "QSResultScreenState");
            if (screenFirst) {
                transition("ended", "QSWinLoseScreenState", "QSResultScreenState");
                EXPECT_TRUE(animation->events.empty()) << label;
                ASSERT_TRUE(waitFor([&] { return !animation->events.empty(); }, std::chrono::seconds(30))) << label;
            } else {
                ASSERT_TRUE(waitFor([&] { return server.count("GameWithFriend.getCurrentGames") >= 1; },
                                    std::chrono::seconds(30)))
                    << label;
                settle();
                pump();
                EXPECT_TRUE(animation->events.empty()) << label;
                transition("ended", "QSWinLoseScreenState", "QSResultScreenState");
                EXPECT_EQ(animation->events.size(), 1u) << label;
            }
            settle();
            pump();
            EXPECT_EQ(animation->events.size(), 1u) << label;
            EXPECT_EQ(server.count("GameWithFriend.getGameResults"), 1u) << label;
            ASSERT_TRUE(waitFor([&] { return askedFor("QSNextActionLoggedInScreenState"); }, std::chrono::seconds(30)))
                << label;
        }
    }
}

}  // namespace
