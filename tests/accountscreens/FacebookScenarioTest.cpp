/*
 * Drives the Facebook log-in scenario from the bus event "facebook.login" to its end, with the
 * plug-in, the game server and the native alerts played by the test. Success leads through the
 * plug-in and Auth.loginFB to four reloads and then to the sign-up step; failure leads to a pop-up
 * and a failure event. Bus events, analytics names and screen changes go into the single list
 * heard, so one comparison checks both what happened and in which order. The busy overlay, the
 * screen lock and the cached quizzes are checked at the points between. Tests call logIn() first
 * and pluginLogin() after it, except where the plug-in is already logged in.
 */
#include "account/AccountFixture.h"

#include "accountscreens/FacebookScenario.h"
#include "game/models/ModelsCtrl.h"
#include "core/events/EventBus.h"
#include "core/native/NativeAlert.h"
#include "game/cache/CachedQuizzesCtrl.h"
#include "platform/JavaCallbacks.h"
#include "platform/JavaClasses.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"

#include "engine/scene/Scene.h"
#include "app/root/AppScreenViewCtrls.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The fake server accepts this token and refuses the unknown one below.
const char* const kGoodToken = "fb-token-102";
const char* const kUnknownToken = "fb-token-unknown-77";
const char* const kLoginFB = "Auth.loginFB";
// The handler for showNativeAlert returns this id and answerAlert() passes it back, which ties the
// dismissal to the alert on screen.
const char* const kAlertId = "fb-alert";
const char* const kSignUp2 = "to SignUp2ScreenState";
// The tips stand last on purpose of the first test, which holds that call and waits for the
// entries 0 to 2 by index.
const char* const kLoads[] = {"Auth.getMyProfile", "Friends.getFriendList", "GameWithFriend.getCurrentGames",
                              "Tips.getTips"};

// The session on the fake server, the models installed, the root screen in
// the scene, the standing scenario, and the bus events, the analytics and
// the alerts recorded in the order they came.
class FacebookScenarioTest : public account_test::AccountFixture {
protected:
    // The order matters: the models are installed and the root screen is in the scene before the
    // scenario is made, and the Java handlers are in place before anything can raise an alert or
    // log an event.
    void SetUp() override {
        AccountFixture::SetUp();
        zv::ModelsCtrl::install(&models);
        root = zv::AppScreenCtrl::getInstance()->get();
        ASSERT_NE(root, nullptr);
        scene()->addChild(root);
        zv::NativeAlert::installJavaCallback();
        java.handle(platform::java::kNativeAlertClass, "showNativeAlert",
                    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)"
                    "Ljava/lang/String;",
                    [](const platform::JavaArgs&) { return platform::JavaValue::string(kAlertId); });
        java.handle(platform::java::kActivityClass, "logEventFirebase", "(Ljava/lang/String;Ljava/util/HashMap;)V",
                    [this](const platform::JavaArgs& args) {
                        // Analytics names join the bus events in one list, so their order relative
                        // to each other can be checked.
                        if (args.size() > 0) heard.push_back(args[0].asString());
                        return platform::JavaValue();
                    });
        // Made first, so its handlers run before the recording ones.
        scenario = std::make_unique<zv::FacebookScenario>(api);
        // These are string literals, so the plain pointer captured by the handler stays valid
        // after the loop has ended.
        for (const char* name : {"app.protectFromClearingOnFocusLost", "facebook.end.login",
                                 "facebook.end.login.failed", "profile.changed"})
            listen(name, [this, name](const zv::Event&) {
                heard.push_back(name);
                // The lock is sampled while the event is being delivered. Looking at it after the
                // log-in had finished would not tell whether the pop-up or the event came first.
                if (std::string(name) == "facebook.end.login.failed") lockedAtFailure = lock().isLocked();
            });
        listen("screens.makeTransition", [this](const zv::Event& event) {
            // Recorded with its target, so a change to the wrong screen fails the comparison as
            // well.
            heard.push_back("to " + zv::ApiObject(event.getData())["to"].getString());
        });
        // What the log-in screen's scenario sets.
        root->getCtrls().logInScreenCtrl.setLogInFacebookListener(
            [](void*) { zv::EventBus::instance()->publish("facebook.login"); });
        stockAQuiz();
    }

    // Undoes the set-up from the outside in. The recording handlers capture this and must leave
    // the global bus before the fixture goes, and the scenario is destroyed before the remaining
    // replies are drained. The root screen leaves the scene before its controller is reset, and
    // the models are uninstalled while the member they point to still exists.
    void TearDown() override {
        for (const auto& [name, id] : subscriptions) zv::EventBus::instance()->unsubscribe(id, name);
        scenario.reset();
        settle();
        pump();
        platform::clearJavaCallbackHandlers();
        root->removeFromParent();
        zv::AppScreenCtrl::resetForTesting();
        frames(1);
        zv::ModelsCtrl::install(nullptr);
        AccountFixture::TearDown();
    }

    // Keeps the name next to the id because unsubscribing takes both.
    void listen(const std::string& name, zv::EventBus::Handler handler) {
        subscriptions.emplace_back(name, zv::EventBus::instance()->subscribe(name, std::move(handler)));
    }
    // What an earlier run stocked: one quiz with its picture.
    void stockAQuiz() {
        // The picture's URL ends in q1.jpg, the name of the file written below, so the entry and
        // its picture belong together.
        writeFile(zv::CachedQuizzesCtrl::kFileName, R"([{"id":"1","isCached":1,"quizData":{"quiz":{"id":1,)"
                                                    R"("questions":[{"questionImage":"https://h/q1.jpg","answerImage":""}]}}}])");
        writeFile("quizes/q1.jpg", "pixels");
        // Drops the instance so that the next getInstance() starts from the files just written.
        // The check after it makes sure that a later "not cached" really is a change.
        zv::CachedQuizzesCtrl::resetForTests();
        ASSERT_TRUE(zv::CachedQuizzesCtrl::getInstance()->isQuizesCached());
    }
    void logIn() {
        zv::EventBus::instance()->publish("facebook.login");
        pump();
    }
    zv::BusyScreenCtrl& busy() { return root->getCtrls().busyScreenCtrl; }
    zv::LockScreenCtrl& lock() { return root->getLockScreen(); }
    // Until every load has been answered and the busy overlay has left.
    bool loaded() {
        bool all = true;
        // answered() stands before && so that it runs for the remaining loads even after one has
        // failed.
        for (const char* load : kLoads) all = answered(load, 1) && all;
        frames(2);
        advance(2);
        frames(2);
        return all;
    }
    // Looks at the server's record of the first request and waits until it has a status. Unlike
    // settle(), this can be used while another call is held.
    bool answeredAtServer(const std::string& target) {
        return waitFor(
            [&] {
                const auto requests = server.requests(target);
                return !requests.empty() && !requests[0].status.empty();
            },
            std::chrono::seconds(20));
    }
    std::vector<std::string> alertTexts() {
        std::vector<std::string> texts;
        // Flattens the arguments of the alerts into one list. An alert has five, so two alerts
        // would give ten texts and fail a comparison with five.
        for (const auto& call : java.calls("showNativeAlert"))
            for (const auto& arg : call.args) texts.push_back(arg.asString());
        return texts;
    }
    // Plays the platform's side of a button press; the tests use -2 for Cancel and -1 for Connect
    // with Facebook.
    void answerAlert(int buttonCode) {
        platform::alertDidDismiss(platform::JavaValue::string(kAlertId), buttonCode);
        pump();
    }
    void expectEachLoadOnce() {
        for (const char* load : kLoads) EXPECT_EQ(server.count(load), 1u) << load;
    }

    zv::ModelsCtrl models{api};
    zv::AppScreen* root = nullptr;
    std::unique_ptr<zv::FacebookScenario> scenario;
    std::vector<std::pair<std::string, int64_t>> subscriptions;
    std::vector<std::string> heard;
    // Stays false if no failure event comes, so a missing event fails the check too.
    bool lockedAtFailure = false;
};

TEST_F(FacebookScenarioTest, ALogInThroughThePluginReloadsTheFourModelsThenOpensTheSignUpStep) {
    // The tips wait: nothing moves before all four are in.
    ASSERT_TRUE(server.hold("Tips.getTips"));
    logIn();
    EXPECT_TRUE(busy().isShowing());
    // Published when the plug-in's window is about to take the focus; a log-in without that window
    // does not send it.
    EXPECT_EQ(heard, std::vector<std::string>{"app.protectFromClearingOnFocusLost"});
    ASSERT_EQ(facebook.count("login"), 1u);
    EXPECT_EQ(facebook.calls("login")[0].args, std::vector<std::string>{"public_profile"});

    pluginLogin(true, kGoodToken);
    // The three entries are the one from before the window, the end of the log-in and the sign-up
    // analytics event.
    ASSERT_TRUE(waitFor([this] { return heard.size() == 3; }, std::chrono::seconds(20)));
    ASSERT_TRUE(waitForRequests("Tips.getTips", 1));
    // The other three are in (settle() would wait for the held one too).
    for (const char* load : {kLoads[0], kLoads[1], kLoads[2]}) ASSERT_TRUE(answeredAtServer(load)) << load;
    // A status at the server does not mean that the client has taken the reply in. The profile id
    // shows that it has, so an early screen change would have had its chance to appear.
    ASSERT_TRUE(waitFor([this] { return !models.playerProfile.getId().empty(); }, std::chrono::seconds(20)));
    frames(2);
    // The reloads began before the sign-up was logged.
    EXPECT_EQ(heard, (std::vector<std::string>{"app.protectFromClearingOnFocusLost", "facebook.end.login",
                                               "zv_signed_up_fb"}));
    EXPECT_TRUE(busy().isShowing());
    // The old quizzes are still there while a load is outstanding; they are gone once the fourth
    // one is in.
    EXPECT_TRUE(zv::CachedQuizzesCtrl::getInstance()->isQuizesCached());

    ASSERT_EQ(server.release("Tips.getTips"), 1);
    ASSERT_TRUE(loaded());
    // Two entries are new after the release: the profile change, then the move to the sign-up
    // step.
    EXPECT_EQ(heard, (std::vector<std::string>{"app.protectFromClearingOnFocusLost", "facebook.end.login",
                                               "zv_signed_up_fb", "profile.changed", kSignUp2}));
    EXPECT_FALSE(busy().isShowing());
    EXPECT_FALSE(zv::CachedQuizzesCtrl::getInstance()->isQuizesCached());
    expectEachLoadOnce();
    // The reloaded profile is the Facebook player's.
    EXPECT_EQ(models.playerProfile.getId(), std::string(state()["profile"]["id"].GetString()));
    EXPECT_TRUE(java.calls("showNativeAlert").empty());
    expectNotLogged(kGoodToken);
}

TEST_F(FacebookScenarioTest, AReloginOpensNoWindowAndLogsNoSignUp) {
    // With the plug-in logged in and holding a token, the scenario goes straight to the server, so
    // pluginLogin() is not called here.
    facebook.setLoggedIn(true);
    facebook.setAccessToken(kGoodToken);
    logIn();
    EXPECT_TRUE(busy().isShowing());
    ASSERT_TRUE(answered(kLoginFB, 1));
    ASSERT_TRUE(loaded());
    EXPECT_EQ(facebook.count("login"), 0u);
    // Compared with a first log-in, the focus event and the sign-up analytics event are absent.
    EXPECT_EQ(heard, (std::vector<std::string>{"facebook.end.login", "profile.changed", kSignUp2}));
    EXPECT_EQ(std::string(args(server.requests(kLoginFB).at(0))["accessToken"].GetString()), kGoodToken);
    EXPECT_FALSE(busy().isShowing());
    EXPECT_FALSE(zv::CachedQuizzesCtrl::getInstance()->isQuizesCached());
    expectEachLoadOnce();
}

// The points where a log-in can fail: the first two end in the plug-in, the last two at the
// server. ReloginRefused differs in that no window opens before the refusal.
enum class Failure { Plugin, Cancelled, ServerRefuses, ReloginRefused };

struct FailureRow {
    const char* name;
    Failure failure;
};

void PrintTo(const FailureRow& row, std::ostream* out) { *out << row.name; }

const FailureRow kFailureRows[] = {
    {"PluginFails", Failure::Plugin},
    {"PlayerCancels", Failure::Cancelled},
    {"ServerRefusesTheToken", Failure::ServerRefuses},
    {"ServerRefusesTheRelogin", Failure::ReloginRefused},
};

// Repeats the same checks for each kind of failure, since the player should see the same pop-up
// whichever side refused.
class FacebookScenarioFailureTest : public FacebookScenarioTest, public testing::WithParamInterface<FailureRow> {
protected:
    // Runs the row's failing log-in up to its pop-up.
    void failLogIn() {
        const FailureRow& row = GetParam();
        // This has to be set before logIn(), because the scenario looks at the plug-in's state
        // when the event arrives.
        if (row.failure == Failure::ReloginRefused) {
            facebook.setLoggedIn(true);
            facebook.setAccessToken(kUnknownToken);
        }
        logIn();
        switch (row.failure) {
        case Failure::Plugin: pluginLogin(false, "", "An error occurred."); break;
        case Failure::Cancelled: pluginLogin(false, "", "The log-in was cancelled."); break;
        case Failure::ServerRefuses: pluginLogin(true, kUnknownToken); break;
        // No window was opened, so there is nothing for the plug-in to answer.
        case Failure::ReloginRefused: break;
        }
        const bool toServer = row.failure == Failure::ServerRefuses || row.failure == Failure::ReloginRefused;
        if (toServer) {
            ASSERT_TRUE(answered(kLoginFB, 1));
        }
        ASSERT_TRUE(settle());
        pump();
        frames(2);
        // A failure inside the plug-in must not reach the server at all, while a refused token is
        // sent once and not retried unasked.
        EXPECT_EQ(server.count(kLoginFB), toServer ? 1u : 0u);
    }
    // The focus event belongs to the plug-in's window, so the relogin row expects the failure
    // event alone.
    std::vector<std::string> failedScript() const {
        if (GetParam().failure == Failure::ReloginRefused) return {"facebook.end.login.failed"};
        return {"app.protectFromClearingOnFocusLost", "facebook.end.login.failed"};
    }
};

TEST_P(FacebookScenarioFailureTest, AFailedLogInShowsThePopUpThenPublishesTheFailure) {
    failLogIn();
    EXPECT_EQ(heard, failedScript());
    // The pop-up was asked for (the screen locked for it) before the failure went out.
    EXPECT_TRUE(lockedAtFailure);
    // The five texts are title, message and three buttons; the third button is empty.
    EXPECT_EQ(alertTexts(), (std::vector<std::string>{zv::LogInScreenCtrl::kFBFailTitle,
                                                      zv::LogInScreenCtrl::kFBFailMessage, "Cancel",
                                                      "Connect with Facebook", ""}));
    // Nothing reloaded; the overlay waits for the answer.
    for (const char* load : kLoads) EXPECT_EQ(server.count(load), 0u) << load;
    EXPECT_TRUE(busy().isShowing());
    EXPECT_TRUE(zv::CachedQuizzesCtrl::getInstance()->isQuizesCached());

    answerAlert(-2);  // Cancel
    advance(2);
    frames(2);
    EXPECT_FALSE(busy().isShowing());
    EXPECT_FALSE(lock().isLocked());
    // Cancel adds nothing to the list: the failure was already published when the pop-up was
    // shown.
    EXPECT_EQ(heard, failedScript());
    expectNotLogged(kUnknownToken);
}

TEST_P(FacebookScenarioFailureTest, ConnectWithFacebookStartsTheLogInAgain) {
    failLogIn();
    // Counted before the answer because the rows start differently: 0 windows for the refused
    // relogin, 1 for the others.
    const size_t windows = facebook.count("login");
    answerAlert(-1);  // Connect with Facebook
    EXPECT_TRUE(busy().isShowing());
    // Asks the plug-in rather than the row, since a token refused by the server leaves the plug-in
    // logged in.
    if (facebook.isLoggedIn()) {
        // Logged in with the plug-in, refused by the server: the server is
        // asked again with the same token, and refuses again.
        ASSERT_TRUE(answered(kLoginFB, 2));
        frames(2);
        EXPECT_EQ(facebook.count("login"), windows);
        // One alert from the first failure and one from the second.
        EXPECT_EQ(java.count("showNativeAlert"), 2u);
        EXPECT_EQ(heard.back(), "facebook.end.login.failed");
    } else {
        EXPECT_EQ(facebook.count("login"), windows + 1);
        pluginLogin(true, kGoodToken);
        // The count is 1 and not 2, as the first attempt ended in the plug-in before any request
        // was sent.
        ASSERT_TRUE(answered(kLoginFB, 1));
        ASSERT_TRUE(loaded());
        EXPECT_EQ(heard.back(), kSignUp2);
        EXPECT_FALSE(busy().isShowing());
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, FacebookScenarioFailureTest, testing::ValuesIn(kFailureRows),
                         [](const testing::TestParamInfo<FailureRow>& info) { return std::string(info.param.name); });

// After the scenario's own log-in is over, another part of the game may use the plug-in. The
// scenario must not take that log-in for its own and reload the models or change the screen.
TEST_F(FacebookScenarioTest, ALaterFriendsRefreshLogInPublishesNothing) {
    logIn();
    pluginLogin(true, kGoodToken);
    ASSERT_TRUE(answered(kLoginFB, 1));
    ASSERT_TRUE(loaded());
    ASSERT_EQ(heard.back(), kSignUp2);
    // Clearing the list and the server's counts here makes the zero checks at the end speak about
    // the refresh alone.
    heard.clear();
    server.reset();

    // The token has expired: the friends model logs in with Facebook again.
    ASSERT_TRUE(server.patchSession(sid, R"({"expiredTokens":["fb-token-102"]})"));
    int joined = 0;
    // Both callbacks raise the same counter, so 1 at the end means that exactly one of them ran,
    // once.
    models.friends.refereshFbFriends(kGoodToken, [&joined](void*) { ++joined; }, [&joined](void*) { ++joined; },
                                     {});
    ASSERT_TRUE(answered("Friends.refreshFbFriends", 1));
    // The first window was the scenario's, the second is the one opened because of the expired
    // token.
    ASSERT_EQ(facebook.count("login"), 2u);
    // A token other than the expired one, so the second refresh request can succeed.
    pluginLogin(true, "fb-token-105");
    ASSERT_TRUE(answered("Friends.refreshFbFriends", 2));
    frames(2);
    EXPECT_EQ(joined, 1);
    // The plug-in has reported a successful log-in, yet no event, analytics name or screen change
    // was recorded.
    EXPECT_TRUE(heard.empty());
    for (const char* load : kLoads) EXPECT_EQ(server.count(load), 0u) << load;
    EXPECT_FALSE(busy().isShowing());
}

}  // namespace
