/*
 * Checks what the back key does on each screen, with the game's scenarios running against a fake
 * server. A test puts a screen name in `screens.current`, presses the key and compares the
 * recorded transitions and events, the server's request counts and the stored quiz logs. Log-in
 * rules are set by patching the server's session and then loading the profile, since the model
 * learns of the patch through that load. Aborting a quiz sends its logs before it asks for a
 * screen, so those tests wait for the transition. Cases in a loop share recorder, server and
 * models, and therefore clear what they are about to count.
 */
#include "api/AppFixture.h"

#include "menus/GalleryScreenScenario.h"
#include "menus/HomeScreenScenario.h"
#include "app/KeyboardScenario.h"
#include "screens/keyboard/SceneWithoutBackground.h"
#include "screens/keyboard/ZVKeyboardCtrl.h"

#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/scene/Layer.h"
#include "app/root/AppScreenView.h"
#include "app/root/AppScreenViewCtrls.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using api_test::AppFixture;
using zv::ZVKeyboardCtrl;

class KeyboardScenarioTest : public AppFixture {
protected:
    // Some tests compare `recorder->events` as an exact list or by position, so a name added here
    // can turn up in those comparisons.
    void SetUp() override {
        AppFixture::SetUp();
        recorder->record({"keyboard.back.press", "back.button.pressed.on.load.quiz", "matchingScreen.wheelItems.cancel",
                          "question.hourglass.stop", "network.unblock.reconnect.window", "sound.stop_play_ticking",
                          "settingsScreen.fill", "screens.makeTransition"});
    }
    // Goes straight to the controller without the engine's input; the last test covers the path
    // through the engine.
    void back() { ZVKeyboardCtrl::getInstance()->sendKeyUp(ZVKeyboardCtrl::kBackKey); }
    // Changes only the server's session, so loadProfile() has to follow before the game acts on
    // it. Cases return to the ordinary log-in by patching registrationRequired back to 0.
    bool hardLogin() {
        return server.patchSession(sid, R"({"profile":{"registrationRequired":1,"limitsInfo":{"quizzesLeft":0}}})");
    }
    // Only the first callback sets `loaded`; if it is not called, the wait gives up after 20
    // seconds and the result is false.
    bool loadProfile() {
        bool loaded = false;
        models->playerProfile.load([&loaded](void*) { loaded = true; }, {});
        return waitFor([&loaded] { return loaded; }, std::chrono::seconds(20));
    }
    // Until the flow has asked for a transition, the server calls and
    // frames running meanwhile.
    bool transitioned() {
        // The limit is in real time, because the server's replies take real time while step()
        // moves the game by frames.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (transitions().empty()) {
            if (std::chrono::steady_clock::now() > end) return false;
            step();
            // The predicate never holds, so this simply spends 5 ms letting replies arrive before
            // the next frame.
            waitFor([] { return false; }, std::chrono::milliseconds(5));
        }
        return true;
    }
};

TEST_F(KeyboardScenarioTest, TheBackKeyFollowsTheScreen) {
    struct Case {
        const char* state;
        // Empty when the key must not ask for any screen.
        std::vector<std::string> transitions;
        // Whether the key asks the engine to end.
        bool ends = false;
        // Whether the player is one who has to log in, as hardLogin() sets up.
        bool hard = false;
        // The screen the gallery was opened from, which is where the back key returns to.
        const char* callingState = "";
    };
    // Rows that repeat a state show what decides the target. SignUpScreenState leads to
    // LogInScreenState, but to QSLoginHardScreenState under the hard log-in;
    // QSLoginSoftScreenState leads home, but nowhere under the hard log-in.
    const std::vector<Case> cases = {
        {"FAQScreenState", {"HomeScreenState"}},
        {"StatScreenState", {"HomeScreenState"}},
        {"LogInScreenState", {"HomeScreenState"}},
        {"CategoryScreenState", {"HomeScreenState"}},
        {"PlayAFriendScreenState", {"HomeScreenState"}},
        {"PowerUpShopScreenState", {"HomeScreenState"}},
        {"QSNextActionLoggedInScreenState", {"HomeScreenState"}},
        {"SettingsScreenState", {"HomeScreenState"}},
        {"SignUpScreenState", {"LogInScreenState"}},
        {"SignUpScreenState", {"QSLoginHardScreenState"}, false, true},
        {"AddAFriendScreenState", {"PlayAFriendScreenState"}},
        {"GalleryScreenState", {"SettingsScreenState"}, false, false, "SettingsScreenState"},
        {"GalleryScreenState", {"SignUp2ScreenState"}, false, false, "SignUp2ScreenState"},
        {"QSLoginSoftScreenState", {"HomeScreenState"}},
        {"QSLoginSoftScreenState", {}, false, true},
        {"LoadingScreenState", {}},
        {"SignUp2ScreenState", {}},
        // Last: the engine keeps an end once asked for.
        {"HomeScreenState", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + (c.hard ? " (hard log-in)" : ""));
        // The ordinary case patches too, since a hard case before it leaves registrationRequired
        // at 1 on the server.
        ASSERT_TRUE(c.hard ? hardLogin()
                           : server.patchSession(sid, R"({"profile":{"registrationRequired":0}})"));
        ASSERT_TRUE(loadProfile());
        // Set for every case, so that a gallery row's calling state does not carry over to the
        // next one.
        standing().galleryScreenScenario.setCallingState(c.callingState);
        recorder->events.clear();
        screens.current = c.state;
        back();
        EXPECT_EQ(transitions(), c.transitions);
        EXPECT_EQ(director().isEndRequested(), c.ends);
        // The screen change asked for runs to its end before the next case.
        advance(2.0);
    }
}

// The press during the held transition is dropped and not queued: after held->done() the second
// press yields exactly one transition, not two.
TEST_F(KeyboardScenarioTest, DuringATransitionOnlyTheLogLine) {
    startHeldTransition();
    ASSERT_TRUE(zv::ZVScreens::getInstance()->isTransitionPerforming());
    screens.current = "FAQScreenState";
    back();
    EXPECT_TRUE(transitions().empty());
    EXPECT_TRUE(log().contains("keyboard.back.press isTransitionPerforming() return"));
    held->done();
    ASSERT_FALSE(zv::ZVScreens::getInstance()->isTransitionPerforming());
    back();
    EXPECT_EQ(transitions(), std::vector<std::string>{"HomeScreenState"});
}

// The home lock is on to show the order of the checks. It would swallow the key on a menu screen,
// yet here the key still asks for the end.
TEST_F(KeyboardScenarioTest, TheQuitRulesComeFirst) {
    for (const char* state : {"EasyStartScreenState", "QSLoginHardScreenState"}) {
        SCOPED_TRACE(state);
        screens.current = state;
        standing().homeScreenScenario.setHomeScreenTransitionLocked(true);
        back();
        EXPECT_TRUE(director().isEndRequested());
        EXPECT_TRUE(transitions().empty());
    }
}

TEST_F(KeyboardScenarioTest, TheGuardsComeInOrder) {
    // The home lock holds the menus.
    screens.current = "FAQScreenState";
    // FAQScreenState leads home when nothing holds it, so an empty list here is the lock's doing.
    standing().homeScreenScenario.setHomeScreenTransitionLocked(true);
    back();
    EXPECT_TRUE(transitions().empty());
    EXPECT_TRUE(log().contains("keyboard.back.press isHomeScreenTransitionLocked return"));
    standing().homeScreenScenario.setHomeScreenTransitionLocked(false);

    // A network failure: only the question screen answers.
    app->networkFailed = true;
    // This screen also leads home otherwise; the failure alone stops it.
    screens.current = "StatScreenState";
    back();
    EXPECT_TRUE(transitions().empty());
    screens.current = "QSQuestionScreenState";
    back();
    // Leaving the question screen sends logs first, so the transition does not come within the key
    // press.
    ASSERT_TRUE(transitioned());
    EXPECT_EQ(transitions(), std::vector<std::string>{"HomeScreenState"});
    app->networkFailed = false;

    // A server request running. The reloads that followed the back key above
    // end first, so the one held is the test's own.
    ASSERT_TRUE(waitFor([this] { return !standing().networkScenario.isRequestPerforming(); }));
    // Profile loads earlier in this test are counted too, so the held request is recognised by the
    // count rising by one.
    const size_t profilesBefore = server.count("Auth.getMyProfile");
    recorder->events.clear();
    // An abort would send this log. Finding it still stored at the end shows that the key was
    // ignored.
    storeQuizLog("9002");
    // Holding the reply keeps the request running for as long as the test needs; without it the
    // load could end before the key is pressed.
    ASSERT_TRUE(server.hold("Auth.getMyProfile"));
    models->playerProfile.load({}, {});
    ASSERT_TRUE(waitFor([this] { return standing().networkScenario.isRequestPerforming(); }));
    screens.current = "QSResultScreenState";
    back();
    EXPECT_TRUE(log().contains("keyboard.back.press HTTP CLIENT BUYS: BUTTON BACK IGNORE"));
    // The request must have reached the server before the release, so that the release answers
    // this one.
    ASSERT_TRUE(waitForRequests("Auth.getMyProfile", profilesBefore + 1));
    EXPECT_TRUE(transitions().empty());
    server.release("Auth.getMyProfile");
    ASSERT_TRUE(waitFor([this] { return !standing().networkScenario.isRequestPerforming(); }));
    settle();
    // The quiz was not aborted: its logs were not sent.
    EXPECT_EQ(server.count("Game.sendQuizLogs"), 0u);
    EXPECT_EQ(storedQuizLogs(), std::vector<std::string>{"9002"});

    // Other keys publish nothing.
    recorder->events.clear();
    ZVKeyboardCtrl::getInstance()->sendKeyUp(7);
    EXPECT_TRUE(recorder->events.empty());
}

// Either game's loading is cancelled during its held picture download: the
// game never reports loaded and the picture already in is released.
TEST_F(KeyboardScenarioTest, OpponentMatchingGoesBackInAndOutsideTheFirstRun) {
    // The server withholds this picture and answers quick.jpg at once, which leaves the load half
    // done: one picture cached, one still downloading.
    const std::string path = "/pictures/iphone5/held.jpg";
    const std::string questions = R"([{"id":"q1","questionImage":")" + server.url(path) +
                                  R"(","answerImage":""},{"id":"q2","questionImage":")" +
                                  server.url("/pictures/iphone5/quick.jpg") + R"(","answerImage":""}])";
    // Lets both games run through the same checks; they differ in how a load starts and in which
    // cache keeps the pictures.
    struct Game {
        const char* name;
        // Starts the load, whose end counts in `loaded`.
        std::function<void(int& loaded)> load;
        std::function<size_t()> cached;
    };
    const std::vector<Game> games = {
        {"single game",
         [&](int& loaded) {
             // The single game fetches its quiz from the server, so the reply is scripted for one
             // request.
             ASSERT_TRUE(server.replyResult(
                 "Game.getGame",
                 R"({"quiz":{"id":11,"questions":)" + questions +
                     R"(},"timeout":15000,"opponentBehaviour":{"rightPercent":64},)"
                     R"("winImage":"w.jpg","loseImage":"l.jpg","levelUpCounter":3})",
                 1));
             models->singleGame.load([&loaded](void*) { ++loaded; });
         },
         [&] { return models->singleGame.getImagesCache().cachedCount(); }},
        {"friend game",
         [&](int& loaded) {
             zv::ApiObject round;
             round.parseJSON(R"({"quiz":{"id":12,"questions":)" + questions +
                             R"(},"opponentAnswers":[],"winImage":"","loseImage":""})");
             // The friend game takes its round as parsed data, so no game reply has to be
             // scripted; only the pictures come from the server.
             models->friendGame.processGameRoundData(round, [&loaded](void*) { ++loaded; }, {});
         },
         [&] { return models->friendGame.getPicturesCache().cachedCount(); }},
    };
    for (const Game& game : games) {
        for (bool first : {false, true}) {
            SCOPED_TRACE(std::string(game.name) + (first ? ", first run" : ", later run"));
            // Held before the load starts, otherwise the picture could arrive before the key is
            // pressed.
            ASSERT_TRUE(server.hold(path));
            int loaded = 0;
            game.load(loaded);
            ASSERT_TRUE(waitForRequests(path, 1));
            // Cancelling is tested only once quick.jpg is in the cache, so that there is a picture
            // to release.
            ASSERT_TRUE(waitFor([&game] { return game.cached() == 1u; }));
            app->firstRun = first;
            recorder->events.clear();
            screens.backs = 0;
            root->getViews().easyStartScreenView.setShowTagline(false);
            screens.current = "OpponentMatchingScreenState";
            // The lock does not hold this screen.
            standing().homeScreenScenario.setHomeScreenTransitionLocked(true);
            // The count grows over the passes of both loops, so each pass compares with its own
            // starting value.
            const int stops = root->getCtrls().opponentMatchingScreenCtrl.getStopSearchingCount();
            back();
            // Published from the handler, before the recorder hears the key.
            ASSERT_GE(recorder->events.size(), 2u);
            EXPECT_EQ(recorder->events.at(0), "back.button.pressed.on.load.quiz");
            EXPECT_EQ(recorder->events.at(1), "matchingScreen.wheelItems.cancel");
            EXPECT_EQ(root->getCtrls().opponentMatchingScreenCtrl.getStopSearchingCount(), stops + 1);
            EXPECT_EQ(root->getViews().easyStartScreenView.isShowTagline(), first);
            // The first run returns through the screens' own back step and asks for no transition;
            // a later run asks for HomeScreenState and takes no back step.
            EXPECT_EQ(screens.backs, first ? 1 : 0);
            EXPECT_EQ(transitions(), first ? std::vector<std::string>{} : std::vector<std::string>{"HomeScreenState"});
            // Released only after the key: a download that outlived the cancel would finish now
            // and show up in `loaded` or in the cache.
            server.release(path);
            ASSERT_TRUE(settle());
            pump();
            EXPECT_EQ(loaded, 0);
            EXPECT_EQ(game.cached(), 0u);
            // Clears the request counts, so that waiting for one request for the held path works
            // again in the next pass.
            server.reset();
            advance(2.0);
        }
    }
}

// A played quiz's stored logs go out before the abort's screen change; the
// server takes them (a scripted answer) or refuses them (it never handed
// that quiz out), and the logs leave the disk only when taken.
TEST_F(KeyboardScenarioTest, TheQuizAbortsAfterSendingItsLogs) {
    struct Case {
        const char* state;
        bool refused;
        bool hard;
        std::vector<std::string> transitions;
    };
    // Under the hard log-in the target is QSLoginHardScreenState, except from
    // QSResultWithFriendScreenState, which goes home all the same. Whether the logs were taken
    // does not change the target.
    const std::vector<Case> cases = {
        {"QSResultScreenState", false, false, {"HomeScreenState"}},
        {"QSResultScreenState", true, true, {"QSLoginHardScreenState"}},
        {"QSResultWithFriendScreenState", true, true, {"HomeScreenState"}},
        {"QSWinLoseScreenState", false, true, {"QSLoginHardScreenState"}},
        {"QSWinLoseScreenState", true, false, {"HomeScreenState"}},
        {"QSQuestionScreenState", false, false, {"HomeScreenState"}},
        {"QSQuestionScreenState", true, true, {"QSLoginHardScreenState"}},
    };
    int played = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + (c.refused ? " refused" : " taken"));
        ASSERT_TRUE(c.hard ? hardLogin() : server.patchSession(sid, R"({"profile":{"registrationRequired":0}})"));
        ASSERT_TRUE(loadProfile());
        settle();
        // A refused case leaves its log on disk, and the next case would then find more than its
        // own quiz stored.
        for (const std::string& id : storedQuizLogs()) zv::newclass::QuizLogCtrl::getInstance()->removeStoredQuizLog(id);
        // A new id for each case, 9101 for the first and 9102 for the second, so a leftover log
        // cannot pass for the current one.
        const std::string quiz = std::to_string(9100 + ++played);
        storeQuizLog(quiz);
        server.reset();
        // A refusal before raised the network failure; each case starts clear.
        standing().networkScenario.reset();
        ctrls().networkFailedScreenCtrl.hide();
        // Gives the failure screen time to finish hiding before the case starts.
        advance(0.6);
        app->networkFailed = false;
        if (!c.refused) {
            ASSERT_TRUE(server.replyResult("Game.sendQuizLogs", R"({"code":1})", 1));
        }
        recorder->events.clear();
        screens.current = c.state;
        back();
        ASSERT_TRUE(transitioned());
        settle();
        pump();
        EXPECT_EQ(server.count("Game.sendQuizLogs"), 1u);
        EXPECT_EQ(transitions(), c.transitions);
        // A refusal raises the network failure, but the screen change has still been asked for.
        EXPECT_EQ(app->networkFailed, c.refused);
        EXPECT_EQ(storedQuizLogs(), c.refused ? std::vector<std::string>{quiz} : std::vector<std::string>{});
        // Follow-up loads happen only after the logs were taken. QSWinLoseScreenState then loads
        // the profile alone, QSQuestionScreenState the profile, the current games and the tips,
        // and QSResultScreenState none of them.
        const bool reloads = !c.refused &&
                             (std::string(c.state) == "QSWinLoseScreenState" || std::string(c.state) == "QSQuestionScreenState");
        const bool question = std::string(c.state) == "QSQuestionScreenState";
        EXPECT_EQ(server.count("Auth.getMyProfile"), reloads ? 1u : 0u);
        EXPECT_EQ(server.count("GameWithFriend.getCurrentGames"), reloads && question ? 1u : 0u);
        EXPECT_EQ(server.count("Tips.getTips"), !c.refused && question ? 1u : 0u);
    }
}

// Leaving the question or win/lose screen ends play without the game's own
// result send: the quiz is no longer in play and the flush takes it.
TEST_F(KeyboardScenarioTest, TheBackKeyOnAQuizInPlaySendsThatQuiz) {
    int played = 0;
    for (const char* state : {"QSQuestionScreenState", "QSWinLoseScreenState"}) {
        SCOPED_TRACE(state);
        ASSERT_TRUE(server.patchSession(sid, R"({"profile":{"registrationRequired":0}})"));
        ASSERT_TRUE(loadProfile());
        settle();
        for (const std::string& id : storedQuizLogs()) zv::newclass::QuizLogCtrl::getInstance()->removeStoredQuizLog(id);
        const std::string quiz = std::to_string(9200 + ++played);
        storeQuizLog(quiz);
        // A quiz marked as in play is kept out of the flush, so the key has to clear this mark
        // before the logs go out; otherwise nothing would be sent and the log would stay stored.
        zv::newclass::QuizLogCtrl::getInstance()->setQuizInPlay(quiz);
        server.reset();
        ASSERT_TRUE(server.replyResult("Game.sendQuizLogs", R"({"code":1})", 1));
        recorder->events.clear();
        screens.current = state;
        back();
        ASSERT_TRUE(transitioned());
        settle();
        pump();
        EXPECT_EQ(transitions(), std::vector<std::string>{"HomeScreenState"});
        const auto sent = server.requests("Game.sendQuizLogs");
        ASSERT_EQ(sent.size(), 1u);
        // The closing quote is part of the search, so 9201 cannot match a longer id that begins
        // with it.
        EXPECT_NE(sent[0].body.find(R"("idQuiz":")" + quiz + "\""), std::string::npos) << sent[0].body;
        EXPECT_TRUE(storedQuizLogs().empty());
        EXPECT_TRUE(zv::newclass::QuizLogCtrl::getInstance()->getQuizInPlay().empty());
        advance(2.0);
    }
}

// Dropping the main-thread queue does not end running timers, so the quiz's timers have to be
// stopped by their keys. The fourth timer has a foreign key and shows that the stop is not a
// general one.
TEST_F(KeyboardScenarioTest, StopQuizGameStopsTimersThatSurviveTheDroppedQueue) {
    int fired = 0;
    for (const char* key : {"Timeout", "answerTimer", "questionScoreTimer", "otherTimer"})
        recorder->startTimer([&fired](float) { ++fired; }, 1.0f, key);
    step();
    bool queued = false;
    // No step follows before the stop, so this task is still waiting when the queue is dropped and
    // must never run.
    recorder->runOnMainThread([&queued] { queued = true; });
    recorder->events.clear();
    standing().keyboardScenario.stopQuizGame();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"question.hourglass.stop",
                                                           "network.unblock.reconnect.window",
                                                           "sound.stop_play_ticking"}));
    EXPECT_EQ(root->getCtrls().qsQuestionScreenCtrl.getSetLeftPowerUpsHiddenCount(), 1);
    // Long enough for every one-second timer still running to fire.
    advance(2);
    EXPECT_FALSE(queued);
    // Only the timer of another key fires.
    EXPECT_EQ(fired, 1);
}

// Both transitions end on the settings, but only the one from the gallery may refill them, so a
// single event is expected.
TEST_F(KeyboardScenarioTest, TheSettingsAreRefilledAfterTheGallery) {
    zv::ApiObject transition;
    transition["from"] = "GalleryScreenState";
    transition["to"] = "SettingsScreenState";
    recorder->sendEvent("screens.makeTransition.ended", transition);
    transition["from"] = "HomeScreenState";
    recorder->sendEvent("screens.makeTransition.ended", transition);
    EXPECT_EQ(recorder->events, std::vector<std::string>{"settingsScreen.fill"});
}

TEST_F(KeyboardScenarioTest, TheEngineKeyReachesTheListenerAndTheSceneHoldsTheLayer) {
    // Needed because key() goes through the engine's input, where back() calls the controller
    // directly; init() puts the listener in place.
    ZVKeyboardCtrl::getInstance()->init();
    screens.current = "StatScreenState";
    key(engine::KeyCode::KEY_BACK);
    EXPECT_EQ(transitions(), std::vector<std::string>{"HomeScreenState"});

    engine::Layer* layer = engine::Layer::create();
    // The scene becomes the layer's parent, and the layer is its only child.
    engine::Scene* scene = zv::createSceneWithoutBackground(layer);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(layer->getParent(), scene);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

}  // namespace
