/*
 * Drives the network-failure flow against a test server: a failure puts up an overlay with a
 * Reconnect button, and pressing it sends stored data, reloads the models and then settles which
 * screen the player is left on. A typical test sets screens.current, injects a failure, taps the
 * button and reads the overlay, app->networkFailed, the server's requests and the recorded events.
 * Two kinds of time are in play: advance moves the overlay's animation along, while waitFor and
 * eventually give real replies time to arrive. Where start-up traffic would disturb a count,
 * startUpEnded has to run before the failure.
 */
#include "api/AppFixture.h"

#include "account/feed/FeedLoggerCtrl.h"
#include "app/NetworkScenario.h"
#include "app/SocketMangerScenario.h"
#include "menus/GalleryScreenScenario.h"
#include "menus/HomeScreenScenario.h"
#include "ui/UIHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include <string>
#include <vector>

namespace {

using api_test::AppFixture;
using zv::NetworkScenario;

// Passed to advance after the overlay is shown or hidden, so that checks see its settled state and
// not a frame in mid-animation.
constexpr double kShowTime = 0.6;

class NetworkScenarioTest : public AppFixture {
protected:
    void SetUp() override {
        // The base goes first because the recorder used on the next line is set up there.
        AppFixture::SetUp();
        // TheMessageFollowsTheScreen compares the whole event list, so a name added here that the
        // failure flow also sends would make that comparison fail.
        recorder->record({"matchingScreen.wheelItems.cancel", "loadingScreen.hideHourglass",
                          "categoryScreen.hideHourglass", "settingsScreen.hideHourglass", "resultsScreen.hideHourglass",
                          "network.fail.on.load.quiz", "app.reinit", "screens.makeTransition"});
    }

    // Fetched anew on each call: one test rebuilds the app with build(), and a kept reference
    // could outlive its scenario.
    NetworkScenario& network() { return standing().networkScenario; }
    // The overlay is up with its button, after its entrance.
    void failed(int code = -1) {
        // The overlay comes up only if the scenario takes the failure. With code 420, during the
        // quiz window, or while an overlay is already marked as shown, this merely lets the time
        // pass.
        fail(code);
        advance(kShowTime);
    }
    // Frames pass until the predicate holds, at most 20 s of real time.
    bool eventually(const std::function<bool()>& predicate) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!predicate()) {
            // Looked at only after the predicate has failed, so a predicate that turns true just
            // at the deadline still counts as success.
            if (std::chrono::steady_clock::now() > end) return false;
            step();
            // This predicate is constantly false, so the call uses up its 5 ms. That gives replies
            // real time between frames and limits the loop to about 4000 rounds in 20 s.
            waitFor([] { return false; }, std::chrono::milliseconds(5));
        }
        return true;
    }
    // Start-up has ended: the socket connects and its first reload of the
    // games and friends is over, so later counts are the flow's own.
    void startUpEnded() {
        publish("app.init.ended");
        // A failed ASSERT leaves only this helper. The calling test is marked as failed but
        // carries on with its next line.
        ASSERT_TRUE(connected(1));
        zv::SocketMangerScenario& socket = standing().socketMangerScenario;
        // Both flags have to be down, since a start-up request still under way could upset the
        // exact request counts that tests make after Reconnect.
        ASSERT_TRUE(eventually([&socket] { return !socket.isGamesLoading() && !socket.isFriendsLoading(); }));
        settle();
        advance(kShowTime);
        // What start-up itself asked for (its first screen) is not the flow's.
        recorder->events.clear();
    }
    // A tap on the overlay's Reconnect button, as the player does.
    void pressReconnect() { tap(engine::Vec2(540, UIHelper::getInstance()->layoutLines.at(3))); }
};

// The screen that is current when the failure arrives picks the text: the two result screens speak
// of pending points, the others listed ask to reconnect. The matching screen also reports that
// loading a quiz failed.
TEST_F(NetworkScenarioTest, TheMessageFollowsTheScreen) {
    struct Case {
        const char* state;
        const char* message;
        bool loadQuiz;
    };
    const std::vector<Case> cases = {
        {"QSWinLoseScreenState", NetworkScenario::kPointsPendingMessage, false},
        {"QSResultWithFriendScreenState", NetworkScenario::kPointsPendingMessage, false},
        {"OpponentMatchingScreenState", NetworkScenario::kReconnectMessage, true},
        {"HomeScreenState", NetworkScenario::kReconnectMessage, false},
        {"CategoryScreenState", NetworkScenario::kReconnectMessage, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // The mark in the scenario and the overlay itself are cleared separately. With the mark
        // left set, the next case's failure would be ignored.
        network().reset();
        ctrls().networkFailedScreenCtrl.hide();
        advance(kShowTime);
        // Cleared after the hiding above, so that the list compared below holds this failure's
        // events alone.
        recorder->events.clear();
        app->networkFailed = false;
        screens.current = c.state;
        failed();
        EXPECT_TRUE(overlayShowing());
        EXPECT_EQ(overlayMessage(), c.message);
        EXPECT_TRUE(app->networkFailed);
        // Order matters in this comparison. The matching screen expects six events with the quiz
        // one last, the other screens these five.
        std::vector<std::string> expected = {"matchingScreen.wheelItems.cancel", "loadingScreen.hideHourglass",
                                             "categoryScreen.hideHourglass", "settingsScreen.hideHourglass",
                                             "resultsScreen.hideHourglass"};
        if (c.loadQuiz) expected.push_back("network.fail.on.load.quiz");
        EXPECT_EQ(recorder->events, expected);
    }
}

// The scenario holds on to its first overlay: a later failure neither changes the text nor repeats
// the clean-up events.
TEST_F(NetworkScenarioTest, ASecondFailureKeepsTheFirstOverlay) {
    screens.current = "QSWinLoseScreenState";
    failed();
    // Raised between the two failures, so that its going away can only come from the second one.
    ctrls().busyScreenCtrl.show();
    recorder->events.clear();
    // A failure taken afresh on this screen would show kReconnectMessage, so the points text below
    // shows that the first overlay was kept.
    screens.current = "HomeScreenState";
    failed();
    EXPECT_EQ(overlayMessage(), NetworkScenario::kPointsPendingMessage);
    EXPECT_TRUE(recorder->events.empty());
    // The busy overlay still goes and the transfers are still cancelled.
    EXPECT_FALSE(busyShowing());
    EXPECT_TRUE(network().isOverlayShown());
}

TEST_F(NetworkScenarioTest, EveryCodeButACancelShowsTheOverlay) {
    struct Case {
        int code;
        bool shown;
    };
    // Code 420 is the cancel. The others, including the default -1, count as real failures.
    for (const Case& c : std::vector<Case>{{-1, true}, {500, true}, {404, true}, {420, false}}) {
        SCOPED_TRACE(c.code);
        network().reset();
        ctrls().networkFailedScreenCtrl.hide();
        advance(kShowTime);
        app->networkFailed = false;
        // With the busy overlay up beforehand, both outcomes can be seen: a failure replaces it
        // with the network overlay, while for 420 it is still there.
        ctrls().busyScreenCtrl.show();
        failed(c.code);
        EXPECT_EQ(overlayShowing(), c.shown);
        // A cancel changes nothing at all.
        EXPECT_EQ(app->networkFailed, c.shown);
        EXPECT_EQ(busyShowing(), !c.shown);
    }
}

// Failures come in by two routes, the HTTP client's callback and the API facade's listener, and
// both end in the same Network.fail event.
TEST_F(NetworkScenarioTest, FailuresOfTheLayersBecomeNetworkFail) {
    recorder->record({"Network.fail"});
    client->reportFailure(503);
    // The method doesn't exist, so this request fails at the API level, whereas the call above
    // reports a bare HTTP failure.
    api.call("Auth", "noSuchMethod", zv::ApiObject(), {}, {});
    ASSERT_TRUE(answered("Auth.noSuchMethod", 1));
    std::vector<std::string> fails;
    for (const auto& entry : recorder->events)
        if (entry == "Network.fail") fails.push_back(entry);
    // One event for each route. A failure passed on by both layers would raise the count to 3.
    EXPECT_EQ(fails.size(), 2u);
    EXPECT_TRUE(log().contains("--- HttpClient::getInstance()->setFailCallback"));
    EXPECT_TRUE(log().contains("--- Api::getInstance().setFailListener"));
}

// The transition from matching to the question screen opens a window in which failures are
// ignored, so that a running quiz isn't interrupted. It also takes down an overlay that is already
// up.
TEST_F(NetworkScenarioTest, TheQuizWindowIgnoresFailuresUntilItEnds) {
    screens.current = "OpponentMatchingScreenState";
    failed();
    ASSERT_TRUE(overlayShowing());
    zv::ApiObject transition;
    transition["from"] = "OpponentMatchingScreenState";
    transition["to"] = "QSQuestionScreenState";
    recorder->sendEvent("screens.makeTransition.begun", transition);
    advance(kShowTime);
    EXPECT_FALSE(overlayShowing());
    EXPECT_TRUE(network().isFailureSuppressed());
    // The first failure left this true. Clearing it lets the check below show that a suppressed
    // failure doesn't set it again.
    app->networkFailed = false;
    failed();
    EXPECT_FALSE(app->networkFailed);
    EXPECT_FALSE(overlayShowing());

    // Either event closes the window on its own, so it is opened anew in each round.
    for (const char* end : {"quiz.ended", "network.unblock.reconnect.window"}) {
        SCOPED_TRACE(end);
        recorder->sendEvent("screens.makeTransition.begun", transition);
        publish(end);
        EXPECT_FALSE(network().isFailureSuppressed());
        failed();
        EXPECT_TRUE(app->networkFailed);
        // Still marked as shown: nothing until a Reconnect or a reset.
        EXPECT_FALSE(overlayShowing());
    }
    // Hiding by the transition left the shown mark in place. Reset clears it, and the next failure
    // brings the overlay up again.
    network().reset();
    failed();
    EXPECT_TRUE(overlayShowing());
}

// Here app.init.ended is not published, so Reconnect fetches the API descriptions and ends in
// app.reinit. The button is pressed three times: blocked, refused by the server, and successful.
TEST_F(NetworkScenarioTest, ReconnectBeforeStartUpEndedReloadsTheDescriptions) {
    // A facade that has not loaded its descriptions yet.
    zv::Api fresh;
    fresh.setServerAddress(server.address());
    build(fresh);
    recorder->record({"app.reinit"});

    screens.current = "LoadingScreenState";
    failed();
    // While blocked, the button takes no action: the tap raises no busy overlay and the network
    // overlay stays.
    publish("network.block.reconnect.button");
    pressReconnect();
    EXPECT_FALSE(busyShowing());
    EXPECT_TRUE(overlayShowing());
    publish("network.unblock.reconnect.button");

    // One refused description is enough to fail the whole reload, which must then give the button
    // back without sending app.reinit.
    ASSERT_TRUE(server.replyStatus(zv::Api::kTipsPath, 500));
    pressReconnect();
    EXPECT_TRUE(busyShowing());
    // The button is off while the reload runs, so a second tap can't start another one.
    EXPECT_FALSE(reconnectEnabled());
    ASSERT_TRUE(eventually([this] { return reconnectEnabled() && !busyShowing(); }));
    EXPECT_TRUE(overlayShowing());
    // The empty test comes first because back() on an empty vector is undefined.
    EXPECT_TRUE(recorder->events.empty() || recorder->events.back() != "app.reinit");

    // Drops the scripted 500, so that the same press now gets through.
    ASSERT_TRUE(server.reset());
    pressReconnect();
    ASSERT_TRUE(waitFor([this] { return !recorder->events.empty() && recorder->events.back() == "app.reinit"; },
                        std::chrono::seconds(20)));
    advance(kShowTime);
    EXPECT_FALSE(overlayShowing());
    EXPECT_FALSE(busyShowing());
    EXPECT_FALSE(app->networkFailed);
    EXPECT_FALSE(network().isOverlayShown());
    // The facade is a local of this test, so work it started is allowed to finish while it still
    // exists.
    settle();
    pump();
    // The app goes before the facade it was built over.
    build(api);
}

// A played quiz's stored logs go out, and are taken, before the reloads.
TEST_F(NetworkScenarioTest, ReconnectAfterStartUpSendsLogsThenReloadsAndRefreshesHome) {
    startUpEnded();
    screens.current = "HomeScreenState";
    failed();
    storeQuizLog("9003");
    // Reset comes before the scripted reply, because it would drop a reply set earlier.
    server.reset();
    // This answer makes the log count as taken, so it leaves the store.
    // RefusedQuizLogsLeaveTheOverlayWithTheButtonBack scripts no answer, and there the log stays.
    ASSERT_TRUE(server.replyResult("Game.sendQuizLogs", R"({"code":1})", 1));
    pressReconnect();
    ASSERT_TRUE(waitFor([this] { return !overlayShowing() || !app->networkFailed; }, std::chrono::seconds(20)));
    settle();
    advance(kShowTime);
    EXPECT_FALSE(overlayShowing());
    EXPECT_FALSE(busyShowing());
    EXPECT_FALSE(app->networkFailed);
    EXPECT_EQ(server.count("Game.sendQuizLogs"), 1u);
    EXPECT_TRUE(storedQuizLogs().empty());
    std::vector<std::string> calls;
    // API calls are told apart by their target: Auth.getMyProfile has a dot and no leading slash,
    // while a path such as /pictures/iphone5/one.jpg has a dot too and is dropped for its slash.
    for (const auto& request : server.requests())
        if (request.target.find('.') != std::string::npos && request.target[0] != '/') calls.push_back(request.target);
    // If the send were missing, this would be end() and the differences below would be 0 or less,
    // failing the checks. With the send first and the reloads after it, they are 1, 2 and 3.
    const auto sent = std::find(calls.begin(), calls.end(), "Game.sendQuizLogs");
    for (const char* reload : {"Auth.getMyProfile", "GameWithFriend.getCurrentGames", "Tips.getTips"})
        EXPECT_GT(std::find(calls.begin(), calls.end(), reload) - sent, 0) << reload;
    EXPECT_EQ(server.count("Auth.getMyProfile"), 1u);
    EXPECT_EQ(server.count("GameWithFriend.getCurrentGames"), 1u);
    // Home refreshed in place.
    EXPECT_EQ(ctrls().homeScreenCtrl.getShowPlayerCount(), 1);
    EXPECT_EQ(ctrls().homeScreenCtrl.getShownPlayerId(), userId);
    // The player is already on home, so its data is shown anew without asking for a screen change.
    EXPECT_TRUE(transitions().empty());
    // A failure now shows the overlay again.
    failed();
    EXPECT_TRUE(overlayShowing());
}

// Reconnect's refresh of home releases the pictures both games hold.
TEST_F(NetworkScenarioTest, ReconnectOnHomeReleasesBothGamesPictures) {
    startUpEnded();
    // Both games name this one picture and the answer image is empty, so each game's own cache
    // should come to hold exactly one entry.
    const std::string questions = R"([{"id":"q1","questionImage":")" + server.url("/pictures/iphone5/one.jpg") +
                                  R"(","answerImage":""}])";
    ASSERT_TRUE(server.replyResult("Game.getGame",
                                   R"({"quiz":{"id":21,"questions":)" + questions +
                                       R"(},"timeout":15000,"opponentBehaviour":{"rightPercent":64},)"
                                       R"("winImage":"","loseImage":"","levelUpCounter":3})",
                                   1));
    // Shared by both load callbacks, so 2 means that both games have finished loading.
    int loaded = 0;
    models->singleGame.load([&loaded](void*) { ++loaded; });
    zv::ApiObject round;
    round.parseJSON(R"({"quiz":{"id":22,"questions":)" + questions +
                    R"(},"opponentAnswers":[],"winImage":"","loseImage":""})");
    models->friendGame.processGameRoundData(round, [&loaded](void*) { ++loaded; }, {});
    ASSERT_TRUE(eventually([&loaded] { return loaded == 2; }));
    // The caches must be filled at this point, or the zero counts at the end would hold without
    // any release.
    ASSERT_EQ(models->singleGame.getImagesCache().cachedCount(), 1u);
    ASSERT_EQ(models->friendGame.getPicturesCache().cachedCount(), 1u);

    screens.current = "HomeScreenState";
    failed();
    pressReconnect();
    ASSERT_TRUE(waitFor([this] { return !app->networkFailed; }, std::chrono::seconds(20)));
    settle();
    advance(kShowTime);
    EXPECT_EQ(ctrls().homeScreenCtrl.getShowPlayerCount(), 1);
    EXPECT_EQ(models->singleGame.getImagesCache().cachedCount(), 0u);
    EXPECT_EQ(models->friendGame.getPicturesCache().cachedCount(), 0u);
}

// A failure between the last question and the result send cancels that
// send; Reconnect takes the player home, so its flush carries the quiz.
TEST_F(NetworkScenarioTest, ReconnectAfterAFailureOnTheWinLoseScreenSendsThatQuiz) {
    startUpEnded();
    screens.current = "QSWinLoseScreenState";
    storeQuizLog("9004");
    // Marks the stored log as belonging to the quiz still in play. After Reconnect both the log
    // and this mark must be gone.
    zv::newclass::QuizLogCtrl::getInstance()->setQuizInPlay("9004");
    failed();
    server.reset();
    ASSERT_TRUE(server.replyResult("Game.sendQuizLogs", R"({"code":1})", 1));
    pressReconnect();
    ASSERT_TRUE(waitFor([this] { return !overlayShowing() || !app->networkFailed; }, std::chrono::seconds(20)));
    settle();
    advance(kShowTime);
    const auto sent = server.requests("Game.sendQuizLogs");
    ASSERT_EQ(sent.size(), 1u);
    // The count alone would accept any log, so the body is searched for this quiz's id.
    EXPECT_NE(sent[0].body.find(R"("idQuiz":"9004")"), std::string::npos) << sent[0].body;
    EXPECT_TRUE(storedQuizLogs().empty());
    EXPECT_TRUE(zv::newclass::QuizLogCtrl::getInstance()->getQuizInPlay().empty());
}

// Reconnect reaches the models: the stored removals and reloads go out in
// the flow's order.
TEST_F(NetworkScenarioTest, ReconnectWithTheAppsOwnModelsSendsThenReloadsInOrder) {
    // The feed logger is a singleton. It is reset at both ends so that a waiting removal can't
    // pass from one test to another.
    zv::FeedLoggerCtrl::resetForTests();
    startUpEnded();
    zv::FeedLoggerCtrl::getInstance()->addTip("7", "dismissTip");
    screens.current = "HomeScreenState";
    failed();
    server.reset();
    pressReconnect();
    ASSERT_TRUE(waitFor([this] { return !overlayShowing() || !app->networkFailed; }, std::chrono::seconds(20)));
    settle();
    advance(kShowTime);
    EXPECT_FALSE(app->networkFailed);
    std::vector<std::string> calls;
    for (const auto& request : server.requests())
        if (request.target.find('.') != std::string::npos && request.target[0] != '/') calls.push_back(request.target);
    // No quiz log is stored, so none is sent; the removal goes before the
    // three reloads, which go out together.
    auto at = [&calls](const std::string& call) {
        // Gives the call's position, or calls.size() when it was not made. Hence the check below
        // that the removal is present before positions are compared.
        return std::find(calls.begin(), calls.end(), call) - calls.begin();
    };
    ASSERT_LT(at("Tips.dismissTip"), static_cast<long>(calls.size()));
    for (const char* reload : {"Auth.getMyProfile", "GameWithFriend.getCurrentGames", "Tips.getTips"}) {
        SCOPED_TRACE(reload);
        // A missing reload would get the end position and pass the order check, so the count is
        // what shows that it was sent.
        EXPECT_EQ(server.count(reload), 1u);
        EXPECT_GT(at(reload), at("Tips.dismissTip"));
    }
    EXPECT_EQ(server.count("Game.sendQuizLogs"), 0u);
    EXPECT_FALSE(models->tips.getTips().empty());
    EXPECT_EQ(ctrls().homeScreenCtrl.getGames().size(), static_cast<int>(models->games.getGames().size()));
    zv::FeedLoggerCtrl::resetForTests();
}

// Once the reloads succeed, the destination depends on the fresh profile first and on the current
// screen after that. A required log-in wins; the gallery entered from the user-name step and that
// step itself stay where they are; the statistics screen unlocks the way home.
TEST_F(NetworkScenarioTest, ReconnectGoesHomeByItsRules) {
    struct Case {
        const char* name;
        const char* state;
        bool hardLogin;
        const char* callingState;
        std::vector<std::string> transitions;
    };
    const std::vector<Case> cases = {
        {"the hard log-in prompt first", "CategoryScreenState", true, "", {"QSLoginHardScreenState"}},
        {"gallery from the user-name step", "GalleryScreenState", false, "SignUp2ScreenState", {}},
        {"the user-name step", "SignUp2ScreenState", false, "", {}},
        {"elsewhere home, with the lock cleared", "StatScreenState", false, "", {}},
    };
    publish("app.init.ended");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Patched on the server, because Reconnect loads the profile again and would replace a
        // value set only in the local model.
        ASSERT_TRUE(server.patchSession(
            sid, c.hardLogin ? R"({"profile":{"registrationRequired":1,"limitsInfo":{"quizzesLeft":0}}})"
                             : R"({"profile":{"registrationRequired":0,"limitsInfo":{"quizzesLeft":3}}})"));
        standing().galleryScreenScenario.setCallingState(c.callingState);
        screens.current = c.state;
        network().reset();
        publish("app.init.ended");
        settle();
        advance(kShowTime);
        // Start-up's own first screen is not the flow's.
        recorder->events.clear();
        // The lock is set and the user-name screen disabled in advance, so that Reconnect's
        // undoing of either one can be seen.
        standing().homeScreenScenario.setHomeScreenTransitionLocked(true);
        ctrls().signUp2ScreenCtrl.setEnabled(false);
        // The counter runs on from case to case, so each case compares with its own starting
        // value. The gallery case expects one more, the others the same number.
        const int galleryLoads = ctrls().galleryScreenCtrl.getGallery().getStartLoadCount();
        failed();
        pressReconnect();
        ASSERT_TRUE(waitFor([this] { return !app->networkFailed; }, std::chrono::seconds(20)));
        settle();
        advance(kShowTime);
        EXPECT_EQ(transitions(), c.transitions);
        EXPECT_FALSE(overlayShowing());
        EXPECT_EQ(ctrls().galleryScreenCtrl.getGallery().getStartLoadCount(),
                  galleryLoads + (std::string(c.state) == "GalleryScreenState" ? 1 : 0));
        EXPECT_EQ(ctrls().signUp2ScreenCtrl.isEnabled(), std::string(c.state) == "SignUp2ScreenState");
        // Only the statistics case clears the lock, so the other three expect it to be still set.
        EXPECT_EQ(standing().homeScreenScenario.isHomeScreenTransitionLocked(),
                  std::string(c.state) != "StatScreenState");
    }
}

TEST_F(NetworkScenarioTest, ReconnectDuringATransitionLeavesTheScreenButHidesTheOverlays) {
    publish("app.init.ended");
    screens.current = "StatScreenState";
    failed();
    // Serves as a witness: going home from this screen would clear the lock, as
    // ReconnectGoesHomeByItsRules shows.
    standing().homeScreenScenario.setHomeScreenTransitionLocked(true);
    // Begun after the failure and held open, so the press finds a transition still under way.
    startHeldTransition();
    ASSERT_TRUE(zv::ZVScreens::getInstance()->isTransitionPerforming());
    pressReconnect();
    ASSERT_TRUE(waitFor([this] { return !app->networkFailed; }, std::chrono::seconds(20)));
    settle();
    advance(kShowTime);
    EXPECT_FALSE(overlayShowing());
    EXPECT_FALSE(busyShowing());
    // Nothing asked of the screens: the lock stays, the transition runs on.
    EXPECT_TRUE(standing().homeScreenScenario.isHomeScreenTransitionLocked());
    EXPECT_TRUE(zv::ZVScreens::getInstance()->isTransitionPerforming());
    // The held transition doesn't end by itself, so the test completes it before leaving.
    held->done();
}

// Each step of Reconnect's reload refused by the server, on the app
// controller's own models: the overlay stays with its button back, and the
// next Reconnect, with the server healed, recovers.
TEST_F(NetworkScenarioTest, AFailingReloadLeavesTheOverlayWithTheButtonBack) {
    zv::FeedLoggerCtrl::resetForTests();
    publish("app.init.ended");
    screens.current = "StatScreenState";
    // One failure serves the whole loop. The overlay has to survive four refused attempts without
    // a reset in between.
    failed();
    struct Case {
        const char* target;
        bool storedRemoval;  // a feed removal waits to be sent
    };
    for (const Case& c : {Case{"Tips.dismissTip", true}, Case{"Auth.getMyProfile", false},
                          Case{"GameWithFriend.getCurrentGames", false}, Case{"Tips.getTips", false}}) {
        SCOPED_TRACE(c.target);
        // A removal is sent only when one is stored, so that case queues one. The three reloads
        // need no such preparation.
        if (c.storedRemoval) zv::FeedLoggerCtrl::getInstance()->addTip("7", "dismissTip");
        ASSERT_TRUE(server.replyStatus(c.target, 500));
        // Earlier rounds may have asked for the same target, so what counts is growth and not an
        // absolute number.
        const size_t asked = server.count(c.target);
        pressReconnect();
        ASSERT_TRUE(eventually([this] { return reconnectEnabled() && !busyShowing(); }));
        settle();
        pump();
        // Shows that the flow really got as far as the refused call, and did not stop at an
        // earlier step.
        EXPECT_GT(server.count(c.target), asked);
        EXPECT_TRUE(overlayShowing());
        EXPECT_EQ(overlayMessage(), NetworkScenario::kReconnectMessage);
        EXPECT_TRUE(app->networkFailed);
        EXPECT_TRUE(reconnectEnabled());
        // Heals this target before the next round, so that one step at a time is refused.
        ASSERT_TRUE(server.reset());
    }
    pressReconnect();
    ASSERT_TRUE(eventually([this] { return !app->networkFailed; }));
    settle();
    advance(kShowTime);
    EXPECT_FALSE(overlayShowing());
    zv::FeedLoggerCtrl::resetForTests();
}

// A played quiz's stored logs refused by the server, on the app controller's
// own models: the overlay stays with its button back, nothing is reloaded,
// and the logs stay stored for the next send.
TEST_F(NetworkScenarioTest, RefusedQuizLogsLeaveTheOverlayWithTheButtonBack) {
    // The socket's own first reload is over before counting.
    startUpEnded();
    screens.current = "StatScreenState";
    failed();
    storeQuizLog("9001");
    settle();
    const std::vector<const char*> reloads = {"Auth.getMyProfile", "GameWithFriend.getCurrentGames", "Tips.getTips"};
    // Start-up has already made some of these calls, so the check below wants each count unchanged
    // rather than zero.
    std::vector<size_t> before;
    for (const char* reload : reloads) before.push_back(server.count(reload));
    pressReconnect();
    ASSERT_TRUE(eventually([this] { return reconnectEnabled() && !busyShowing(); }));
    settle();
    pump();
    EXPECT_TRUE(overlayShowing());
    EXPECT_TRUE(app->networkFailed);
    // Exactly one attempt: a refused send is not repeated until the player presses again.
    EXPECT_EQ(server.count("Game.sendQuizLogs"), 1u);
    for (size_t i = 0; i < reloads.size(); ++i) {
        SCOPED_TRACE(reloads[i]);
        EXPECT_EQ(server.count(reloads[i]), before[i]);
    }
    EXPECT_EQ(storedQuizLogs(), std::vector<std::string>{"9001"});
}

TEST_F(NetworkScenarioTest, TheBusyFlagFollowsTheHttpClient) {
    // Holding the reply keeps the request open long enough for the flag to be seen up. A quick
    // answer could otherwise slip by between two looks.
    ASSERT_TRUE(server.hold("Auth.getMyProfile"));
    models->playerProfile.load({}, {});
    ASSERT_TRUE(waitFor([this] { return network().isRequestPerforming(); }));
    // The flag goes up on the client's side, so the test also waits for the request to reach the
    // server. Release then finds exactly one to let go.
    ASSERT_TRUE(waitForRequests("Auth.getMyProfile", 1));
    EXPECT_EQ(server.release("Auth.getMyProfile"), 1);
    ASSERT_TRUE(waitFor([this] { return !network().isRequestPerforming(); }));
}

// Once the app is destroyed, neither a client failure nor a tap on the button may reach the
// scenario that went with it.
TEST_F(NetworkScenarioTest, ItsDestructorTakesItsCallbacksBack) {
    app.reset();
    zv::ZVAppCtrl::install(nullptr);
    EXPECT_FALSE(client->failCallback);
    client->reportFailure(500);
    // With the scenario gone, nothing answers a failure by showing the overlay, so its controller
    // is called directly to have a button to tap.
    ctrls().networkFailedScreenCtrl.show("x");
    advance(kShowTime);
    pressReconnect();
    pump();
    EXPECT_FALSE(busyShowing());
}

}  // namespace
