#include "app/AppScenario.h"

#include "account/activity/ActivityLogs.h"
#include "account/avatars/AvatarModel.h"
#include "account/feed/FeedLoggerCtrl.h"
#include "account/session/Session.h"
#include "api/Api.h"
#include "api/HttpClient.h"
#include "screens/overlays/NetworkFailedScreenCtrl.h"
#include "app/NetworkScenario.h"
#include "account/socket/SocketManger.h"
#include "app/SocketMangerScenario.h"
#include "game/models/ModelsCtrl.h"
#include "app/Scenarios.h"
#include "core/app/ZVAppCtrl.h"
#include "core/config/Config.h"
#include "core/config/DataStore.h"
#include "core/events/EventBus.h"
#include "app/launch/AppDelegate.h"
#include "core/log/CrashlyticsManager.h"
#include "game/logs/PlayerQuizLog.h"
#include "game/logs/QuizLog.h"
#include "game/logs/QuizLogCtrl.h"
#include "quizscreens/OpponentMatchingScreenCtrl.h"
#include "screens/keyboard/ZVKeyboardCtrl.h"
#include "screens/root/AppScreen.h"
#include "ui/CommonButton.h"
#include "screens/root/AppScreenCtrl.h"
#include "core/flow/ZVScreens.h"
#include "support/LaunchedAppFixture.h"
#include "support/FakeGameServer.h"
#include "support/FakeJava.h"
#include "support/InstalledAppCtrl.h"
#include "support/TempDir.h"

#include "engine/app/Director.h"
#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/network/SocketIO.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "platform/JavaClasses.h"
#include "platform/JavaCallbacks.h"
#include "app/root/AppScreenView.h"
#include "app/root/AppScreenViewCtrls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using HttpClient = zv::network::newclass::HttpClient;

// A screens facade that names whatever state the test says.
class NamedScreens : public zv::ZVScreens {
public:
    std::string getCurrentScreenStateName() override { return name; }
    std::string name = "HomeScreenState";
};

// The launch of the game in this process against the fake game server (the
// shared launched-app fixture); the chain's events are noted in `journal`.
class StartUpChainTest : public testing_support::LaunchedAppFixture {
protected:
    void SetUp() override {
        LaunchedAppFixture::SetUp();
        journalChainEvents();
    }

    // Frames that keep the virtual clock with the real one, as on the
    // phone, until `done` holds; at most `seconds` of real time.
    bool runInRealTime(const std::function<bool()>& done, double seconds) {
        using Clock = std::chrono::steady_clock;
        const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        auto last = Clock::now();
        while (!done()) {
            if (Clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const auto now = Clock::now();
            step(std::chrono::duration<double>(now - last).count());
            last = now;
        }
        return true;
    }
    // The player presses the overlay's Reconnect once it has come in.
    void pressReconnect(zv::AppScreen& root) {
        frames(60);
        zv::CommonButton* button = root.getViews().networkFailedScreenView.getButton();
        ASSERT_NE(button, nullptr);
        const engine::Size size = button->getContentSize();
        tap(button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }
    // The game state reset and the chain started again, as a return from
    // the background that clears the state does.
    void restart() {
        app().resetGameState();
        zv::EventBus::instance()->publish("app.started");
    }
    // A played quiz's logs as an earlier run left them in the writable folder.
    static void storeQuizLog(const std::string& quizId) {
        zv::newclass::QuizLog header;
        header.clear(quizId);
        header.set("u1", "31", "19000");
        zv::PlayerQuizLog mine;
        zv::PlayerQuizLog theirs;
        mine.clear(quizId, "u1");
        theirs.clear(quizId, "31");
        const uint64_t start = 1700000000000ULL;
        for (zv::PlayerQuizLog* log : {&mine, &theirs}) log->logQuestion("q1", start);
        mine.logAnswer("100", 2, start + 3000);
    }
    static std::vector<std::string> storedQuizLogs() {
        std::vector<std::string> ids;
        zv::newclass::QuizLogCtrl::getInstance()->getStoredQuizLogsIds(ids);
        return ids;
    }
    // Whether a "sendQuizLogs" the server received carried that quiz.
    static bool sentQuiz(const std::string& quizId) {
        for (const auto& request : server().requests("Game.sendQuizLogs"))
            if (request.body.find(R"("idQuiz":")" + quizId + "\"") != std::string::npos) return true;
        return false;
    }
};


TEST_F(StartUpChainTest, ANewGuestEndsOnEasyStartAfterTheWholeChain) {
    launch();
    ASSERT_TRUE(reached("EasyStartScreenState"));
    EXPECT_EQ(count("app.init.ended"), 1);
    EXPECT_TRUE(owner->app.firstRun);
    EXPECT_FALSE(zv::Session::getSid().empty());
    // The chain in its order: session, then logs, then the seven loads.
    for (const char* target : {"Auth.createSession", "Auth.getMyProfile", "Friends.getFriendList", "Tips.getTips",
                               "GameWithFriend.getCurrentGames", "Purchases.getProductList"})
        EXPECT_GE(server().count(target), 1u) << target;
    EXPECT_EQ(models().playerProfile.getNickname().substr(0, 5), "Guest");
    // The first run is marked as happened: a later start is not the first.
    EXPECT_FALSE(zv::Session::isFirstRun());
    // The socket channel subscribed the player's feed under the profile's id.
    const std::string id = models().playerProfile.getId();
    ASSERT_FALSE(id.empty());
    EXPECT_TRUE(waitFor([] { return !server().socketSubscriptionAttempts().empty(); }, std::chrono::seconds(20)));
    const auto attempts = server().socketSubscriptionAttempts();
    ASSERT_FALSE(attempts.empty());
    EXPECT_EQ(attempts.front().first, id);
    EXPECT_TRUE(attempts.front().second);
}

TEST_F(StartUpChainTest, FirstScreenByProfileKind) {
    struct Case {
        const char* kind;
        const char* firstRunScreen;  // null: a first game starts instead
        const char* laterScreen;     // null: not started again
    };
    const Case cases[] = {
        {"user-name", "SignUp2ScreenState", "SignUp2ScreenState"},
        {"authorised", "HomeScreenState", "HomeScreenState"},
        {"hard-prompt", "EasyStartScreenState", "QSLoginHardScreenState"},
        {"first-game", nullptr, nullptr},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.kind);
        TearDown();
        SetUp();
        ASSERT_TRUE(server().setProfileKind(row.kind));
        launch();
        if (row.firstRunScreen) {
            ASSERT_TRUE(reached(row.firstRunScreen));
        } else {
            ASSERT_TRUE(runUntil([&] { return noted("game.single.start"); }));
            // Setup, then start, and no first screen of its own.
            EXPECT_LT(std::find(journal.begin(), journal.end(), "game.single.setup") - journal.begin(),
                      std::find(journal.begin(), journal.end(), "game.single.start") - journal.begin());
            EXPECT_NE(owner->app.getScenarios()->getGameScenario(), nullptr);
        }
        if (!row.laterScreen) continue;
        // The chain again in the same process, as after a return from the
        // background: no longer the first run.
        journal.clear();
        restart();
        ASSERT_TRUE(runUntil([&] { return noted("app.init.ended"); }));
        EXPECT_FALSE(owner->app.firstRun);
        EXPECT_TRUE(reached(row.laterScreen));
    }
}

TEST_F(StartUpChainTest, ALevelUpPlayerGetsTheDarkBackgroundEveryTimeAndTheMessageOnce) {
    ASSERT_TRUE(server().setProfileKind("level-up"));
    launch();
    ASSERT_TRUE(reached("HomeScreenState"));
    zv::AppScreen* root = zv::AppScreenCtrl::getInstance()->get();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getBackgroundMode(), zv::AppScreen::DarkBackground);
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(models().playerProfile.isLevelUpMessageShown());

    journal.clear();
    restart();
    ASSERT_TRUE(runUntil([&] { return noted("app.init.ended"); }));
    EXPECT_EQ(root->getBackgroundMode(), zv::AppScreen::DarkBackground);
    EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(StartUpChainTest, AResetSessionZeroesThePlayedGamesOnce) {
    engine::UserDefault::getInstance()->setBoolForKey("zV.session.reseted", true);
    launch();
    ASSERT_TRUE(runUntil([&] { return noted("app.init.ended"); }));
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("zV.session.reseted", true));
}

TEST_F(StartUpChainTest, TheUserIdJoinsTheServerAddressesStartAndTheProfileId) {
    launch();
    ASSERT_TRUE(runUntil([&] { return noted("app.init.ended"); }));
    const std::string expected = server().address().substr(0, 4) + "_" + models().playerProfile.getId();
    bool set = false;
    for (const auto& call : java.calls("setCrashlyticUserData"))
        if (!call.args.empty() && call.args[0].describe().find(expected) != std::string::npos) set = true;
    EXPECT_TRUE(set) << expected;
}

// Each step failing on the server: no "app.init.ended", the overlay; once
// the server is healed, Reconnect restarts the chain ("app.reinit").
TEST_F(StartUpChainTest, AFailedStepStopsTheChainUntilItRunsAgain) {
    const char* const targets[] = {
        zv::Api::kTipsPath, "Auth.createSession", "Auth.getMyProfile", "Friends.getFriendList", "Tips.getTips",
        "GameWithFriend.getCurrentGames", "GameWithFriend.getTopicPictures", "Auth.getDefaultAvatars",
        "Purchases.getProductList",
    };
    for (const char* target : targets) {
        SCOPED_TRACE(target);
        TearDown();
        SetUp();
        // A new installation: the descriptions are loaded again too.
        zv::Api::getInstance()->forgetDescriptions();
        ASSERT_TRUE(server().replyStatus(target, 500));
        launch();
        ASSERT_TRUE(runUntil([&] { return noted("Network.fail"); }));
        ASSERT_TRUE(settle());
        frames(60);
        EXPECT_FALSE(noted("app.init.ended"));
        zv::AppScreen* root = zv::AppScreenCtrl::getInstance()->get();
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(root->getCtrls().networkFailedScreenCtrl.isShowing());

        ASSERT_TRUE(server().reset());
        journal.clear();
        root->getCtrls().opponentMatchingScreenCtrl.clearJournal();
        pressReconnect(*root);
        ASSERT_TRUE(reached("EasyStartScreenState"));
        EXPECT_EQ(count("app.reinit"), 1);
        EXPECT_TRUE(zv::Api::getInstance()->isInited());
        // The restart released the matching wheel's avatars with the games' pictures.
        const auto& wheel = root->getCtrls().opponentMatchingScreenCtrl.getJournal();
        EXPECT_NE(std::find(wheel.begin(), wheel.end(), "clearAvatars()"), wheel.end());
        EXPECT_FALSE(root->getCtrls().networkFailedScreenCtrl.isShowing());
        EXPECT_EQ(count("app.init.ended"), 1);
        EXPECT_TRUE(noted("network.block.reconnect.button"));
        EXPECT_TRUE(noted("network.unblock.reconnect.button"));
    }
}

// Reconnect starts the chain again ("app.reinit") and blocks its button
// until the loading screen's transition has ended (a press meanwhile would
// start a second restart). The chain failing again after that end brings
// the overlay whose Reconnect counts again.
TEST_F(StartUpChainTest, ReconnectIsBlockedFromTheRestartUntilTheLoadingTransitionEnds) {
    ASSERT_TRUE(server().replyStatus("Auth.createSession", 500));
    launch();
    ASSERT_TRUE(runUntil([&] { return noted("Network.fail"); }));
    ASSERT_TRUE(settle());
    zv::AppScreen* root = zv::AppScreenCtrl::getInstance()->get();
    ASSERT_NE(root, nullptr);
    journal.clear();
    pressReconnect(*root);
    ASSERT_EQ(count("app.reinit"), 1);
    ASSERT_TRUE(noted("network.block.reconnect.button"));
    ASSERT_FALSE(noted("ended LoadingScreenState"));

    // Blocked from the restart on: the network scenario ignores presses.
    zv::NetworkScenario& network = owner->app.getScenarios()->networkScenario;
    EXPECT_TRUE(network.isReconnectBlocked());
    ASSERT_TRUE(reached("LoadingScreenState"));
    EXPECT_LT(std::find(journal.begin(), journal.end(), "ended LoadingScreenState"),
              std::find(journal.begin(), journal.end(), "network.unblock.reconnect.button"));
    EXPECT_FALSE(network.isReconnectBlocked());
    // The session fails again: the overlay comes back and its press counts.
    ASSERT_TRUE(runUntil([&] { return count("Network.fail") >= 1; }));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(server().reset());
    pressReconnect(*root);
    EXPECT_EQ(count("app.reinit"), 2);
    EXPECT_TRUE(reached("EasyStartScreenState"));
}

// The server refusing the stored logs is an answer: the logs stay for a
// later send and the chain goes on to the first screen without waiting out
// the step's time-out.
TEST_F(StartUpChainTest, ARefusedQuizLogFlushGoesOnToTheFirstScreen) {
    zv::newclass::QuizLogCtrl::getInstance()->clearQuizInPlay();
    storeQuizLog("9301");
    ASSERT_TRUE(server().replyResult("Game.sendQuizLogs", R"({"code":0})", 1));
    launch();
    ASSERT_TRUE(reached("EasyStartScreenState"));
    EXPECT_EQ(count("app.init.ended"), 1);
    EXPECT_FALSE(noted("Network.fail"));
    EXPECT_TRUE(sentQuiz("9301"));
    EXPECT_EQ(storedQuizLogs(), std::vector<std::string>{"9301"});
    EXPECT_TRUE(log().contains("the stored quiz logs were refused"));
}

TEST_F(StartUpChainTest, AStepThatNeverAnswersFailsAfterTheTimeOuts) {
    // The answer is held back far longer than the chain waits.
    ASSERT_TRUE(server().hold("Tips.getTips", 20));
    launch();
    // The chain waits out the configured time-outs on the virtual clock (the
    // HTTP client keeps its own, on the real one).
    zv::Config::getInstance()->connectTimeout = 1;
    zv::Config::getInstance()->readTimeout = 2;
    // Every try of a call to its time-out, then a window without a reply.
    ASSERT_TRUE(runUntil([&] { return noted("Network.fail"); }));
    EXPECT_FALSE(noted("app.init.ended"));
    EXPECT_TRUE(log().contains("had no answer in time"));
    server().release("Tips.getTips");
    zv::Config::getInstance()->connectTimeout = 10;
    zv::Config::getInstance()->readTimeout = 20;
}

// A slow link: the first two tries of a start-up call are answered after
// the HTTP client gave up on them, the third at once. The chain waits for
// the tries and reaches the first screen. The virtual clock keeps pace with
// the real one here, on which the HTTP client times out.
TEST_F(StartUpChainTest, LateFirstTriesStillReachTheFirstScreen) {
    struct TimeOuts {
        ~TimeOuts() {
            zv::Config::getInstance()->connectTimeout = 10;
            zv::Config::getInstance()->readTimeout = 20;
        }
    } restored;
    const char* const targets[] = {zv::Api::kTipsPath, "Auth.createSession", "Auth.getMyProfile"};
    for (const char* target : targets) {
        SCOPED_TRACE(target);
        TearDown();
        // The launch gives these to the HTTP client: 2 s a try.
        zv::Config::getInstance()->connectTimeout = 1;
        zv::Config::getInstance()->readTimeout = 2;
        SetUp();
        zv::Api::getInstance()->forgetDescriptions();
        ASSERT_TRUE(server().delay(target, 2.5, 2));
        launch();
        ASSERT_TRUE(runInRealTime([&] { return noted("ended EasyStartScreenState") || noted("Network.fail"); }, 30));
        EXPECT_TRUE(noted("ended EasyStartScreenState"));
        EXPECT_FALSE(noted("Network.fail"));
        EXPECT_FALSE(log().contains("had no answer in time"));
        EXPECT_GE(server().count(target), 3u);
    }
}

// The same slow link when the stored session is refused: the session step
// checks it and then creates a new one, each call with late tries, longer
// in all than one call may take. The replies of the failed tries keep the
// step going.
TEST_F(StartUpChainTest, ASessionStepOfTwoSlowCallsKeepsGoingWhileRepliesComeIn) {
    struct TimeOuts {
        ~TimeOuts() {
            zv::Config::getInstance()->connectTimeout = 10;
            zv::Config::getInstance()->readTimeout = 20;
        }
    } restored;
    TearDown();
    zv::Config::getInstance()->connectTimeout = 1;
    zv::Config::getInstance()->readTimeout = 2;
    SetUp();
    engine::UserDefault::getInstance()->setStringForKey(zv::Session::kSessionKey, "a-session-the-server-forgot");
    ASSERT_TRUE(server().delay("Auth.checkSession", 2.5, 3));
    ASSERT_TRUE(server().delay("Auth.createSession", 2.5, 3));
    launch();
    ASSERT_TRUE(runInRealTime([&] { return noted("app.init.ended") || noted("Network.fail"); }, 40));
    EXPECT_TRUE(noted("app.init.ended"));
    EXPECT_FALSE(noted("Network.fail"));
    EXPECT_TRUE(log().contains("still hears from the network"));
    EXPECT_EQ(server().count("Auth.checkSession"), 4u);
    EXPECT_EQ(server().count("Auth.createSession"), 4u);
}

}  // namespace

namespace {

// The end of the chain reached with no session id (none was ever stored):
// a first game cannot start, so the player is not left on the loading screen.
TEST_F(StartUpChainTest, AFirstGameWithoutASessionGoesToEasyStartInstead) {
    zv::EventBus::instance()->subscribe("screens.makeTransition", [this](const zv::Event& event) {
        journal.push_back("to " + event.getData()["to"].getString());
    });
    owner = std::make_unique<testing_support::InstalledAppCtrl>(*zv::Api::getInstance());
    owner->app.buildScenarios();
    models().setPlayerProfileDataJSON(R"({"id":5,"zvModifiers":["firstStartWithGame"]})");
    ASSERT_TRUE(zv::Session::getSid().empty());
    zv::EventBus::instance()->publish("app.init.ended");
    EXPECT_TRUE(noted("to EasyStartScreenState"));
    EXPECT_FALSE(noted("game.single.setup"));
    EXPECT_TRUE(log().contains("first game asked for without a session"));
}

}  // namespace

namespace {

// The game launched to its first screen, then left and entered again.
class LifecycleTest : public StartUpChainTest {
protected:
    void SetUp() override {
        StartUpChainTest::SetUp();
        launch();
        ASSERT_TRUE(reached("EasyStartScreenState"));
        // The socket's first connection reloads games and friends; counts
        // of later reloads start once it is over.
        zv::SocketMangerScenario& socket = owner->app.getScenarios()->socketMangerScenario;
        ASSERT_TRUE(runUntil([&] {
            return server().socketConnectedCount() == 1 && !socket.isGamesLoading() && !socket.isFriendsLoading();
        }));
        ASSERT_TRUE(settle());
        zv::ZVScreens::setInstance(&screens);
        journal.clear();
    }
    void TearDown() override {
        zv::ZVScreens::setInstance(nullptr);
        StartUpChainTest::TearDown();
    }
    void publish(const std::string& name) { zv::EventBus::instance()->publish(name); }
    // Leaves on `state`, comes back `millis` later; true when the game
    // state was reset (and the chain ran again to its end).
    bool leaveAndReturn(const std::string& state, uint64_t millis) {
        journal.clear();
        zv::OpponentMatchingScreenCtrl& wheel = zv::AppScreenCtrl::getInstance()->get()->getCtrls().opponentMatchingScreenCtrl;
        wheel.clearJournal();
        screens.name = state;
        publish("app.background");
        advance(static_cast<double>(millis) / 1000.0);
        publish("app.foreground");
        EXPECT_TRUE(noted("websocket.reconect"));
        const bool reset = noted("clear.on.resume");
        // A reset releases the matching wheel's avatars too.
        const auto& released = wheel.getJournal();
        EXPECT_EQ(std::find(released.begin(), released.end(), "clearAvatars()") != released.end(), reset);
        EXPECT_EQ(reset, noted("app.started"));
        EXPECT_NE(reset, noted("not.clear.on.resume"));
        if (reset) {
            EXPECT_TRUE(runUntil([&] { return noted("app.init.ended"); }));
        }
        return reset;
    }

    NamedScreens screens;
};

TEST_F(LifecycleTest, AReturnResetsTheGameStateOnlyWhereLeavingBreaksIt) {
    struct Case {
        const char* state;
        uint64_t millis;
        bool reset;
    };
    const Case cases[] = {
        {"QSQuestionScreenState", 1000, true},        {"QSWinLoseScreenState", 1000, true},
        {"QSLoginHardScreenState", 1000, true},       {"OpponentMatchingScreenState", 3999, false},
        {"OpponentMatchingScreenState", 4000, true},  {"HomeScreenState", 60000, false},
        {"SettingsScreenState", 1000, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.state) + " " + std::to_string(row.millis));
        EXPECT_EQ(leaveAndReturn(row.state, row.millis), row.reset);
    }
}

// A return that resets the game state ends the quiz on screen without its
// result send: the restarted chain's flush takes that quiz.
TEST_F(LifecycleTest, AResetDuringAQuizLetsTheStartUpFlushSendIt) {
    for (const char* state : {"QSQuestionScreenState", "QSWinLoseScreenState"}) {
        SCOPED_TRACE(state);
        const std::string quiz = state[2] == 'Q' ? "9401" : "9402";
        storeQuizLog(quiz);
        zv::newclass::QuizLogCtrl::getInstance()->setQuizInPlay(quiz);
        ASSERT_TRUE(server().reset());
        ASSERT_TRUE(server().replyResult("Game.sendQuizLogs", R"({"code":1})", 1));
        ASSERT_TRUE(leaveAndReturn(state, 1000));
        ASSERT_TRUE(settle());
        EXPECT_TRUE(sentQuiz(quiz));
        EXPECT_TRUE(storedQuizLogs().empty());
        EXPECT_TRUE(zv::newclass::QuizLogCtrl::getInstance()->getQuizInPlay().empty());
    }
}

TEST_F(LifecycleTest, AKeptHomeScreenGetsTheGamesReloaded) {
    const size_t before = server().count("GameWithFriend.getCurrentGames");
    EXPECT_FALSE(leaveAndReturn("HomeScreenState", 1000));
    EXPECT_TRUE(runUntil([&] { return server().count("GameWithFriend.getCurrentGames") > before; }));
}

TEST_F(LifecycleTest, EachProtectEventKeepsTheStateForOneReturnOnly) {
    for (const char* protect : {"app.protectFromClearingOnMinimization", "app.protectFromClearingOnFocusLost"}) {
        SCOPED_TRACE(protect);
        publish(protect);
        EXPECT_FALSE(leaveAndReturn("QSQuestionScreenState", 1000));
        EXPECT_TRUE(app().isClearOnMinimization());
        EXPECT_TRUE(app().isClearOnFocusLost());
        EXPECT_TRUE(leaveAndReturn("QSQuestionScreenState", 1000));
    }
}

// The Java part's resume while the app is in the background skips nothing,
// not even on the question screen; the return that follows resets that screen.
TEST_F(LifecycleTest, AResumeInTheBackgroundSkipsNothingAndTheReturnStillResets) {
    screens.name = "QSQuestionScreenState";
    journal.clear();
    delegate->applicationDidEnterBackground();
    director().getEventDispatcher()->dispatchCustomEvent(zv::AppDelegate::kResumeEvent);
    EXPECT_FALSE(noted("skip.question.after.pause"));
    delegate->applicationWillEnterForeground();
    ASSERT_TRUE(runUntil([&] { return noted("websocket.reconect"); }));
    EXPECT_FALSE(noted("skip.question.after.pause"));
    EXPECT_TRUE(noted("clear.on.resume"));
    EXPECT_TRUE(runUntil([&] { return noted("app.init.ended"); }));
}

TEST_F(LifecycleTest, APauseWithoutTheBackgroundSkipsOnlyTheQuestionOnScreen) {
    for (const char* state : {"QSQuestionScreenState", "HomeScreenState"}) {
        SCOPED_TRACE(state);
        journal.clear();
        screens.name = state;
        publish("app.resume.without.background");
        EXPECT_EQ(noted("skip.question.after.pause"), std::string(state) == "QSQuestionScreenState");
    }
}

// The notification that opened the app, routed by its kind and conditions.
TEST_F(LifecycleTest, ANotificationRoutesByItsKindAndConditions) {
    ASSERT_FALSE(models().games.getGames().empty());
    ASSERT_FALSE(models().friends.getFriends().empty());
    const std::string game = models().games.getGames().front().getId();
    const std::string buddy = models().friends.getFriends().back().getId();
    struct Case {
        std::string payload;
        bool levelUp;
        bool routed;
        const char* first;   // the first event published, or null
        const char* second;  // the event after it, or null
    };
    const Case cases[] = {
        {R"({"msgType":"results","idGame":")" + game + R"("})", false, true, "game.with.friend.setup",
         "game.with.friend.show_results.from_notification_open_app"},
        {R"({"msgType":"results","idGame":"no-such-game"})", false, false, nullptr, nullptr},
        {R"({"msgType":"levelUp"})", false, false, nullptr, nullptr},
        {R"({"msgType":"challenged"})", false, false, nullptr, nullptr},
        {R"({"msgType":"friendOnline","action":"challenge","friendId":")" + buddy + R"("})", false, true,
         "game.with.friend.setup", "game.with.friend.startnew"},
        {R"({"msgType":"friendOnline","action":"challenge","friendId":"stranger"})", false, false, nullptr,
         nullptr},
        {R"({"msgType":"friendOnline","action":"look","friendId":")" + buddy + R"("})", false, false, nullptr,
         nullptr},
        {R"({"msgType":"reengageAfter24hours","action":"playNow"})", false, true, "game.single.setup",
         "game.single.start"},
        {R"({"msgType":"reengageAfter24hours","action":"playNow"})", true, false, nullptr, nullptr},
        {R"({"msgType":"somethingNew"})", false, false, nullptr, nullptr},
        {R"({"action":"playNow"})", false, false, nullptr, nullptr},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.payload + (row.levelUp ? " in level-up" : ""));
        journal.clear();
        models().playerProfile.setLevelUpActive(row.levelUp);
        zv::Session::setOpenAppNotificationData(row.payload);
        EXPECT_EQ(app().openAppFromNotificationData(), row.routed);
        std::vector<std::string> events;
        for (const auto& seen : journal)
            if (seen.rfind("game.", 0) == 0) events.push_back(seen);
        std::vector<std::string> expected;
        if (row.first) expected = {row.first, row.second};
        EXPECT_EQ(events, expected);
        step();
    }
    // The challenged friend comes first in the list.
    ASSERT_FALSE(models().friends.getFriends().empty());
    EXPECT_EQ(models().friends.getFriends().front().getId(), buddy);
    zv::Session::setAppStartedByNotification(false);
    EXPECT_FALSE(app().openAppFromNotificationData());
}

TEST_F(LifecycleTest, ThePlayerWhoMustRegisterGetsTheHardPromptForEveryKind) {
    zv::EventBus::instance()->subscribe("screens.makeTransition", [this](const zv::Event& event) {
        journal.push_back("to " + event.getData()["to"].getString());
    });
    models().setPlayerProfileDataJSON(R"({"id":9,"registrationRequired":1,"limitsInfo":{"quizzesLeft":0}})");
    for (const char* kind : {"results", "levelUp", "challenged", "friendOnline", "reengageAfter24hours", "other"}) {
        SCOPED_TRACE(kind);
        journal.clear();
        zv::Session::setOpenAppNotificationData(std::string(R"({"msgType":")") + kind + "\"}");
        EXPECT_TRUE(app().openAppFromNotificationData());
        EXPECT_TRUE(noted("to QSLoginHardScreenState"));
    }
    zv::Session::setAppStartedByNotification(false);
}

}  // namespace

namespace {

// Opened from a notification that routes: the flow it starts replaces the
// first screen; one that routes nothing leaves the first screen to the chain.
TEST_F(StartUpChainTest, ANotificationThatOpenedTheAppIsRoutedAtTheEndOfStartUp) {
    struct Case {
        const char* payload;
        bool routed;
    };
    for (const Case& row : {Case{R"({"msgType":"reengageAfter24hours","action":"playNow"})", true},
                            Case{R"({"msgType":"levelUp"})", false}}) {
        SCOPED_TRACE(row.payload);
        TearDown();
        SetUp();
        launch();
        zv::Session::setOpenAppNotificationData(row.payload);
        ASSERT_TRUE(runUntil([&] { return noted("app.init.ended"); }));
        EXPECT_EQ(noted("game.single.setup"), row.routed);
        EXPECT_EQ(noted("game.single.start"), row.routed);
        if (row.routed) {
            frames(60);
            EXPECT_FALSE(noted("ended EasyStartScreenState"));
        } else {
            EXPECT_TRUE(reached("EasyStartScreenState"));
        }
    }
}

}  // namespace

namespace {

// The first step failing: the service descriptions. A return from the
// background then always resets and starts again, even from a screen that
// would be kept; Reconnect after healing loads them and restarts the chain.
TEST_F(StartUpChainTest, FailedDescriptionsMakeEveryReturnAResetUntilReconnectLoadsThem) {
    if (zv::Api::getInstance()->isInited())
        GTEST_SKIP() << "the descriptions were loaded by an earlier test of this process";
    ASSERT_TRUE(server().replyStatus("/spec/v.3/api-tips-jsonwsp.json", 500));
    launch();
    ASSERT_TRUE(runUntil([&] { return noted("Network.fail"); }));
    ASSERT_TRUE(settle());
    frames(30);
    EXPECT_FALSE(noted("app.init.ended"));
    EXPECT_FALSE(zv::Api::getInstance()->isInited());

    NamedScreens screens;
    zv::ZVScreens::setInstance(&screens);
    journal.clear();
    zv::EventBus::instance()->publish("app.background");
    zv::EventBus::instance()->publish("app.foreground");
    EXPECT_TRUE(noted("clear.on.resume"));
    EXPECT_TRUE(noted("app.started"));
    zv::ZVScreens::setInstance(nullptr);
    // The chain ran again and met the same failure.
    ASSERT_TRUE(runUntil([&] { return noted("Network.fail"); }));
    ASSERT_TRUE(settle());

    ASSERT_TRUE(server().reset());
    journal.clear();
    zv::AppScreen* root = zv::AppScreenCtrl::getInstance()->get();
    ASSERT_NE(root, nullptr);
    pressReconnect(*root);
    ASSERT_TRUE(reached("EasyStartScreenState"));
    EXPECT_TRUE(noted("app.reinit"));
    EXPECT_TRUE(zv::Api::getInstance()->isInited());
}

}  // namespace

namespace {

TEST_F(LifecycleTest, GamesAndTipsReloadTogetherWithOrWithoutACallback) {
    const size_t games = server().count("GameWithFriend.getCurrentGames");
    const size_t tips = server().count("Tips.getTips");
    int called = 0;
    models().loadGamesAndTips([&called](void* argument) {
        EXPECT_EQ(argument, nullptr);
        ++called;
    });
    models().loadGamesAndTips({});
    ASSERT_TRUE(runUntil([&] { return called > 0 && server().count("Tips.getTips") >= tips + 2; }));
    ASSERT_TRUE(settle());
    frames(5);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(server().count("GameWithFriend.getCurrentGames"), games + 2);

    // One of the two failing: the callback never comes; the failure goes
    // to the network-failure handling.
    ASSERT_TRUE(server().replyStatus("Tips.getTips", 500));
    journal.clear();
    models().loadGamesAndTips([&called](void*) { ++called; });
    ASSERT_TRUE(runUntil([&] { return noted("Network.fail"); }));
    ASSERT_TRUE(settle());
    frames(5);
    EXPECT_EQ(called, 1);
}

}  // namespace
