// The game with a friend driven by the events and transitions the screens
// and the quiz publish, over the root screen's journaling controllers and
// without a server: the two entries, the friend on the wheel, the question
// screen, the win/lose screen and its hand-off, the next-action mode and
// the result gate.
#include "game/models/ModelsCtrl.h"
#include "core/config/Config.h"
#include "core/events/EventBus.h"
#include "play/PlayWithFriendOneRoundScenario.h"
#include "quizscreens/OpponentMatchingScreenCtrl.h"
#include "quizscreens/QSNextActionLoggedInScreenCtrl.h"
#include "quizscreens/QSQuestionScreenCtrl.h"
#include "quizscreens/QSWinLoseScreenCtrl.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "core/flow/ZVScreens.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include "engine/storage/UserDefault.h"
#include "app/root/AppScreenViewCtrls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using zv::ApiObject;

// Tells the code under test which screen is shown, from a plain string instead of a real screen
// machine. The fixture's transition() moves that string on, and it begins at "HomeScreenState".
class StandInScreens : public zv::ZVScreens {
public:
    std::string getCurrentScreenStateName() override { return current; }
    std::string current = "HomeScreenState";
};

// Runs one scenario against process-wide singletons that are reset or pointed at this fixture's
// members, and records what comes back over the bus. A test publishes an event or plays a
// transition, then compares the recorded events, the controllers' journals, the models and the
// analytics names.
class PlayWithFriendScenarioTest : public testing_support::EngineFixture {
protected:
    PlayWithFriendScenarioTest() {
        // The bus and the root screen start anew before anything below takes a subscription id or
        // a pointer from them. The screens and models are installed before the scenario is built,
        // so it finds them in place from its constructor on.
        zv::EventBus::resetForTesting();
        zv::AppScreenCtrl::resetForTesting();
        root = zv::AppScreenCtrl::getInstance()->get();
        zv::ZVScreens::setInstance(&screens);
        zv::ModelsCtrl::install(&models);
        // Both the stored number and the one Config holds go back to 0, because the number of
        // played games decides whether the tutorial appears.
        engine::UserDefault::getInstance()->setIntegerForKey("countPlayedGames", 0);
        zv::Config::getInstance()->setCountPlayedGames(0);
        // The recorders subscribe before the scenario is built, so an event is noted ahead of
        // those the scenario publishes in answer to it.
        for (const char* name : kHeard) {
            std::string event = name;
            ids.emplace_back(zv::EventBus::instance()->subscribe(event,
                                                                 [this, event](const zv::Event& e) {
                                                                     std::string entry = event;
                                                                     // A transition is noted together with its target,
                                                                     // for example
                                                                     // "screens.makeTransition:QSResultScreenState".
                                                                     // Counting the bare name therefore gives 0; ask for
                                                                     // it with the target.
                                                                     if (event == "screens.makeTransition")
                                                                         entry += ":" + e.getData()["to"].getString();
                                                                     heard.push_back(entry);
                                                                     // The payload is copied because the event's own data
                                                                     // is only lent for the call. One payload is pushed
                                                                     // for each name, so payloads[i] belongs to heard[i]
                                                                     // as long as both lists are cleared together; a test
                                                                     // that clears only heard must not index payloads.
                                                                     ApiObject copy;
                                                                     copy = e.getData();
                                                                     payloads.push_back(copy);
                                                                 }),
                             event);
        }
        models.playerProfile.set(R"({"nickname":"me","level":"7","image":"me.png","authLevel":2})");
        game = std::make_unique<zv::PlayWithFriendOneRoundScenario>();
        game->setAnalytics([this](const std::string& name) { analytics.push_back(name); });
    }
    ~PlayWithFriendScenarioTest() override {
        // The scenario goes first, while the bus, models and screens it works with are still
        // there. The members themselves die only after this body, so the global pointers to them
        // have to be set to null here, or they would dangle into the next test.
        game.reset();
        for (const auto& id : ids) zv::EventBus::instance()->unsubscribe(id.first, id.second);
        // Config outlives the fixture, so a count set by the tutorial test would otherwise carry
        // over into later tests.
        zv::Config::getInstance()->setCountPlayedGames(0);
        zv::ModelsCtrl::install(nullptr);
        zv::ZVScreens::setInstance(nullptr);
        zv::AppScreenCtrl::resetForTesting();
        zv::EventBus::resetForTesting();
    }

    static void publish(const std::string& name, const ApiObject& data = ApiObject()) {
        zv::EventBus::instance()->publish(name, data);
    }
    static ApiObject json(const std::string& text) {
        ApiObject data;
        data.parseJSON(text);
        return data;
    }
    // Plays one phase, "begun" or "ended", of a screen change as the bus would report it. No
    // screen really changes; the scenario's reaction is driven by these events alone.
    void transition(const char* phase, const std::string& from, const std::string& to) {
        ApiObject data;
        data["from"] = from;
        data["to"] = to;
        publish(std::string("screens.makeTransition.") + phase, data);
        // The current screen changes at the end phase only, and after the publish: listeners of
        // the "ended" event still read the previous screen's name.
        if (std::string(phase) == "ended") screens.current = to;
    }
    // A round the friend has or has not played, its quiz without pictures.
    void takeRound(const std::string& stage, const std::string& extra = "") {
        // The game's stage and friend are set before the round is processed, so the round is taken
        // in with its stage already known. "wait" stands for a friend who has yet to play,
        // "challenged" for one whose answers exist.
        models.friendGame.setGameData(json(R"({"id":"g1","stage":")" + stage +
                                           R"(","friend":{"id":"f1","userName":"Kim","image":"k.png","level":4}})"));
        // `extra` is spliced in right after the timeout, inside the same object, so it has to
        // begin with a comma, as in `,"withoutPowerUps":true`. Empty leaves the plain round.
        models.friendGame.processGameRoundData(
            json(R"({"quiz":{"id":77,"questions":[]},"timeout":10000)" + extra + "}"), {}, {});
    }
    // Both phases with a frame between them, so work put off to the next frame has a chance to run
    // before the screen counts as open.
    void openQuestionScreen() {
        transition("begun", "OpponentMatchingScreenState", "QSQuestionScreenState");
        step();
        transition("ended", "OpponentMatchingScreenState", "QSQuestionScreenState");
    }
    // The whole journal line has to match, arguments included; a part of it is not enough.
    static bool has(const std::vector<std::string>& journal, const std::string& line) {
        return std::find(journal.begin(), journal.end(), line) != journal.end();
    }
    // Counts since the test last cleared heard, not since the fixture began.
    int count(const std::string& name) const { return static_cast<int>(std::count(heard.begin(), heard.end(), name)); }
    zv::QSQuestionScreenCtrl& question() { return root->getCtrls().qsQuestionScreenCtrl; }
    zv::QSWinLoseScreenCtrl& winLose() { return root->getCtrls().qsWinLoseScreenCtrl; }
    zv::QSNextActionLoggedInScreenCtrl& nextAction() { return root->getCtrls().qsNextActionLoggedInScreenCtrl; }

    // Only these events are recorded. Tests compare heard as a whole or by position, so a name
    // added here can change their expectations; "quiz.ended", for one, is published by the tests
    // and leaves no entry.
    static constexpr const char* kHeard[] = {
        "quiz.prepare_for_one_player", "quiz.prepare_for_two_players", "quiz.start", "block.pawerups",
        "screens.makeTransition", "start.loading.game", "matchingScreen.showPictures.usePictures",
        "quiz.init.with_friend", "quiz.playing.ended", "game.with.friend.show_results", "game.with.friend.setup",
        "game.with.friend.show_results_of_declined_game", "show.result.animation",
    };

    StandInScreens screens;
    zv::AppScreen* root = nullptr;
    zv::ModelsCtrl models;
    std::unique_ptr<zv::PlayWithFriendOneRoundScenario> game;
    std::vector<std::string> heard;
    std::vector<ApiObject> payloads;
    std::vector<std::string> analytics;
    std::vector<std::pair<int64_t, std::string>> ids;
};

TEST_F(PlayWithFriendScenarioTest, ANewGameIsPlayedAloneWithTheFriendOnTheWheel) {
    // Here the payload is the friend itself and "id" is the friend's. A continued game instead
    // carries the game's id on top and the friend nested under "friend".
    publish("game.with.friend.startnew", json(R"({"id":"f1","userName":"Kim","image":"k.png","level":0})"));
    EXPECT_EQ(heard, (std::vector<std::string>{"quiz.prepare_for_one_player",
                                               "screens.makeTransition:OpponentMatchingScreenState",
                                               "start.loading.game"}));
    EXPECT_EQ(models.friendGame.getState(), zv::GameModel::Creating);
    EXPECT_TRUE(game->isFirstGameInRound());
    EXPECT_EQ(models.opponentProfile.getNickname(), "Kim");
    // Whoever asks for the matching screen, the friend is the wheel's entry.
    for (const char* from : {"HomeScreenState", "QSNextActionLoggedInScreenState"}) {
        heard.clear();
        payloads.clear();
        root->getCtrls().opponentMatchingScreenCtrl.clearJournal();
        transition("begun", from, "OpponentMatchingScreenState");
        // This stops the test on a mismatch, since payloads[0] is read next and would not exist
        // without an event.
        ASSERT_EQ(heard, std::vector<std::string>{"matchingScreen.showPictures.usePictures"}) << from;
        const ApiObject& entry = payloads[0];
        EXPECT_EQ(entry["nickname"].getString(), "Kim");
        EXPECT_EQ(entry["image"].getString(), "k.png");
        // The level goes in as the number 0 and has to reach the wheel as the text "0", not as an
        // empty string.
        EXPECT_EQ(entry["level"].getString(), "0");
        EXPECT_EQ(entry["compatibility"].getInt(), 99);
        EXPECT_TRUE(has(root->getCtrls().opponentMatchingScreenCtrl.getJournal(), "setMode(1)")) << from;
    }
    heard.clear();
    // The wheel's end leads to the request for the question screen and to nothing else: quiz.start
    // would show up in heard if it came this early.
    publish("matchingScreen.showPictures.usePictures.ended");
    EXPECT_EQ(heard, std::vector<std::string>{"screens.makeTransition:QSQuestionScreenState"});
}

TEST_F(PlayWithFriendScenarioTest, AContinuedGameIsPlayedAgainstTheFriendsAnswers) {
    publish("game.with.friend.continue",
            json(R"({"id":"g1","stage":"challenged","friend":{"id":"f1","userName":"Kim","level":3}})"));
    EXPECT_EQ(heard, (std::vector<std::string>{"quiz.prepare_for_two_players",
                                               "screens.makeTransition:OpponentMatchingScreenState",
                                               "start.loading.game"}));
    EXPECT_FALSE(game->isFirstGameInRound());
    EXPECT_EQ(models.opponentProfile.getNickname(), "Kim");
    // The round's data goes to the replayed opponent and becomes the quiz.
    takeRound("challenged", R"(,"opponentAnswers":[{"idAnswer":"a1","time":900}])");
    heard.clear();
    payloads.clear();
    question().clearJournal();
    openQuestionScreen();
    ASSERT_GE(heard.size(), 1u);
    // Checked by position, because the replayed opponent has to receive the round before the quiz
    // starts.
    EXPECT_EQ(heard[0], "quiz.init.with_friend");
    EXPECT_EQ(payloads[0]["opponentAnswers"][0]["idAnswer"].getString(), "a1");
    EXPECT_EQ(models.quiz.getId(), "77");
    // The opponent's score stays visible because the friend has already played; the "wait" rounds
    // of the tutorial test expect the opposite.
    EXPECT_FALSE(has(question().getJournal(), "setRightPlayerScoreVisible(false)"));
    EXPECT_TRUE(has(question().getJournal(), "showRightPlayerNickname(Kim)"));
    EXPECT_EQ(count("quiz.start"), 1);
}

// The third game brings the tutorial, unless the round is without power-ups.
TEST_F(PlayWithFriendScenarioTest, TheTutorialWaitsForItsOkUnlessTheRoundHasNoPowerUps) {
    const struct {
        const char* extra;
        bool tutorial;
    } cases[] = {{"", true}, {R"(,"withoutPowerUps":true)", false}};
    for (const auto& c : cases) {
        // Two games played make the coming one the third. The count is set for each case, so
        // neither depends on what the other left behind.
        zv::Config::getInstance()->setCountPlayedGames(2);
        takeRound("wait", c.extra);
        heard.clear();
        question().clearJournal();
        openQuestionScreen();
        const auto& journal = question().getJournal();
        EXPECT_TRUE(has(journal, "setRightPlayerScoreVisible(false)")) << c.extra;
        EXPECT_EQ(has(journal, "showLeftPowerUps()"), c.tutorial) << c.extra;
        EXPECT_EQ(has(journal, "showPowerUpsTutorial()"), c.tutorial) << c.extra;
        EXPECT_EQ(count("block.pawerups"), c.tutorial ? 1 : 0) << c.extra;
        // With the tutorial the quiz is held back, so the count is 0 once the screen is open;
        // without it the quiz starts at once and the count is 1.
        EXPECT_EQ(count("quiz.start"), c.tutorial ? 0 : 1) << c.extra;
        if (c.tutorial) {
            // The player's OK releases the held start. heard is not cleared in between, so the
            // count going from 0 to 1 shows that the OK caused it and that it started the quiz
            // once.
            question().releaseTutorialOk();
            EXPECT_EQ(count("quiz.start"), 1);
        }
    }
}

TEST_F(PlayWithFriendScenarioTest, TheCopyCatNoticeDependsOnWhoPlaysFirst) {
    const struct {
        const char* stage;
        const char* text;
    } cases[] = {{"wait", "showAlertInTV(Will copy Opponent's answer when they play)"},
                 {"challenged", "showAlertInTV(Copying your opponent!)"}};
    for (const auto& c : cases) {
        // The same scenario serves both cases and no question screen is opened, so the stage of
        // the round just taken is what changes the text.
        takeRound(c.stage);
        question().clearJournal();
        publish("question.player.powerup.copy_cat");
        EXPECT_TRUE(has(question().getJournal(), c.text)) << c.stage;
    }
}

// The second player's win/lose screen: verdict, analytics, the round's own
// picture, and after 2 s the hand-off with the quiz's end first.
TEST_F(PlayWithFriendScenarioTest, TheRoundsVerdictLeadsToItsResultsAfterTwoSeconds) {
    // The round's pictures on a loopback port nothing listens on: loading
    // them fails at once, with no host name to look up.
    const std::string win = "https://127.0.0.1:1/w.png";
    const std::string lose = "https://127.0.0.1:1/l.png";
    // One point is enough to win (51 to 50), and equal points are a tie. The tie expects
    // "showImage()" without an address although the round brings both pictures, so neither is used
    // for it.
    const struct {
        int player, opponent;
        const char* label;
        const char* event;
        std::string picture;
    } cases[] = {{50, 50, "You tied", "zv_played_with_friend_tied", "showImage()"},
                 {51, 50, "You Won!", "zv_played_with_friend_won", "showImage(" + win + ")"},
                 {10, 50, "You lost", "zv_played_with_friend_lost", "showImage(" + lose + ")"}};
    for (const auto& c : cases) {
        // A scenario of its own for each case keeps one verdict's state out of the next. The
        // analytics callback belongs to the scenario and has to be set again.
        game = std::make_unique<zv::PlayWithFriendOneRoundScenario>();
        game->setAnalytics([this](const std::string& name) { analytics.push_back(name); });
        takeRound("challenged", R"(,"winImage":")" + win + R"(","loseImage":")" + lose + R"(")");
        ApiObject ended;
        ended["playerPoints"] = c.player;
        ended["opponentPoints"] = c.opponent;
        // The points arrive with the quiz's end, before the win/lose screen opens; the verdict is
        // worked out from them.
        publish("quiz.ended", ended);
        // Cleared after quiz.ended, so the single name expected below is one reported on opening
        // the screen.
        analytics.clear();
        winLose().clearJournal();
        transition("begun", "QSQuestionScreenState", "QSWinLoseScreenState");
        EXPECT_EQ(analytics, std::vector<std::string>{c.event});
        EXPECT_TRUE(has(winLose().getJournal(), std::string("setQuizResultLabel(") + c.label + ")")) << c.label;
        EXPECT_TRUE(has(winLose().getJournal(), "setPlayersPanelPoints(" + std::to_string(c.player) + "," +
                                                    std::to_string(c.opponent) + ")"))
            << c.label;
        // The label and points are there once the transition has begun, while the picture is
        // looked for only after it has ended.
        transition("ended", "QSQuestionScreenState", "QSWinLoseScreenState");
        EXPECT_TRUE(has(winLose().getJournal(), c.picture)) << c.label;
        heard.clear();
        // At 1.5 s the hand-off must not have happened; another 1.0 s makes 2.5 s, past the 2 s
        // delay. Clearing heard just before makes the hand-off's two events the first entries.
        advance(1.5);
        EXPECT_EQ(count("quiz.playing.ended"), 0) << c.label;
        advance(1.0);
        ASSERT_GE(heard.size(), 2u) << c.label;
        EXPECT_EQ(heard[0], "quiz.playing.ended");
        EXPECT_EQ(heard[1], "game.with.friend.show_results");
    }
}

// Without results the next-action screen says the friend is awaited; after
// results it offers the friend again, the name cut to fit.
TEST_F(PlayWithFriendScenarioTest, TheNextActionModeFollowsTheResults) {
    takeRound("wait");
    publish("quiz.ended", json(R"({"playerPoints":40,"opponentPoints":0})"));
    nextAction().clearJournal();
    transition("begun", "QSQuestionScreenState", "QSNextActionLoggedInScreenState");
    step();
    EXPECT_EQ(nextAction().getMode(), zv::QSNextActionLoggedInScreenCtrl::kReturnHome);
    EXPECT_TRUE(has(nextAction().getJournal(), std::string("showText(") + game->kWaitingText + ")"));
    // Straight from the questions: the total comes from the profile.
    EXPECT_TRUE(has(nextAction().getJournal(),
                    "setTotalPoints(" + models.playerProfile.getTotalPointsStr() + ")"));

    // Results arriving for the game switch the mode, even though the same scenario was waiting for
    // the friend a moment ago.
    publish("game.with.friend.show_results_of_declined_game",
            json(R"({"id":"g1","stage":"results","friend":{"id":"f1","userName":"Kim"}})"));
    nextAction().clearJournal();
    transition("begun", "QSResultScreenState", "QSNextActionLoggedInScreenState");
    EXPECT_EQ(nextAction().getMode(), zv::QSNextActionLoggedInScreenCtrl::kPlayFriendAgain);
    // "Kim" is short enough to stay whole on the button, and the empty setText() shows that the
    // waiting text is gone.
    EXPECT_TRUE(has(nextAction().getJournal(), "setButtonText(Play Kim again)"));
    EXPECT_TRUE(has(nextAction().getJournal(), "setText()"));
}

// The gate of the result screen: the call without a gate is ignored, and a
// stray second opening while the screen is shown sets a fresh gate.
TEST_F(PlayWithFriendScenarioTest, AGateCallWithoutAGateIsIgnored) {
    // The capture has to exist before the transition, or the message logged during it would be
    // missed.
    testing_support::LogCapture log;
    transition("ended", "QSWinLoseScreenState", "QSResultScreenState");
    EXPECT_TRUE(log.contains("no results were opened"));
    EXPECT_EQ(count("show.result.animation"), 0);
    publish("game.with.friend.show_results_of_declined_game", json(R"({"id":"g1","stage":"results"})"));
    EXPECT_EQ(count("screens.makeTransition:QSResultScreenState"), 1);
    // Now a gate exists, but the screen being shown is just one of the things it waits for. The
    // animation stays at 0 until the refresh is done too.
    transition("ended", "QSWinLoseScreenState", "QSResultScreenState");
    EXPECT_EQ(count("show.result.animation"), 0) << "the refresh chain is still out";
}

}  // namespace
