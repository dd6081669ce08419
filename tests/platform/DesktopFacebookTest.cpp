/*
 * Puts DesktopFacebook behind FacebookService and checks that log-ins and invites are answered as
 * its settings say. A request goes from the service to the plug-in, and the answer reaches the
 * recording observer in the frame run by step(), on the main thread. Logging out and the questions
 * about the user, token and friends take effect at once, without a frame. Observer and plug-in are
 * held by the static service, so the fixture takes both out again at the end.
 */
#include "RecordingObservers.h"

#include "platform/desktop/DesktopFacebook.h"
#include "platform/facebook/FacebookService.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

using platform::DesktopFacebook;
using platform::FacebookService;
using platform::FacebookUser;
using platform_tests::RecordingFacebookObserver;
using Login = DesktopFacebook::LoginOutcome;

// The lists are compared whole, so these friends have to come back in this order with equal
// fields.
const std::vector<FacebookUser> kFriends = {{"101", "Ann", "https://pictures.test/101.png"},
                                            {"102", "Bob", "https://pictures.test/102.png"}};

class DesktopFacebookTest : public testing_support::EngineFixture {
protected:
    DesktopFacebookTest() { FacebookService::setObserver(&observer); }
    ~DesktopFacebookTest() override {
        // The service was given a plain pointer to a member, so the pointer is withdrawn before
        // the member ends. The plug-in goes next, so that no log-in carries over to another test.
        FacebookService::setObserver(nullptr);
        FacebookService::install(nullptr);
    }

    static DesktopFacebook::Settings settings(Login login, std::string token = "EAAB-desktop-token-77") {
        DesktopFacebook::Settings s;
        s.login = login;
        s.loginFailureMessage = "No network";
        s.accessToken = std::move(token);
        s.friends = kFriends;
        return s;
    }
    // Installing replaces the plug-in of an earlier call, and init() follows because it goes to
    // the one just installed. The returned share lets a test change the settings later.
    std::shared_ptr<DesktopFacebook> install(DesktopFacebook::Settings s) {
        auto plugin = std::make_shared<DesktopFacebook>(std::move(s));
        FacebookService::install(plugin);
        FacebookService::init();
        return plugin;
    }

    RecordingFacebookObserver observer;
    const std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(DesktopFacebookTest, TheLogInEndsAFrameLaterAsTheSettingsSay) {
    struct Case {
        Login login;
        std::string token;
        std::string heard;
        bool loggedIn;
    };
    // The last row shows that the outcome alone does not decide: Success with an empty token is
    // still reported as a failed log-in, with a message of its own.
    const std::vector<Case> cases = {
        {Login::Success, "EAAB-desktop-token-77", "onLogin(true, Logged in.)", true},
        {Login::Failure, "EAAB-desktop-token-77", "onLogin(false, No network)", false},
        {Login::Cancel, "EAAB-desktop-token-77", "onLogin(false, The log-in was cancelled.)", false},
        {Login::Success, "", "onLogin(false, No access token is set.)", false},
    };
    for (const auto& c : cases) {
        // A new plug-in for each case, so the successful log-in of the first row cannot make the
        // later ones look logged in.
        install(settings(c.login, c.token));
        observer.clear();
        FacebookService::login({"public_profile"});
        EXPECT_TRUE(observer.heard.empty());
        EXPECT_FALSE(FacebookService::isLoggedIn());  // not before the answer
        step();
        EXPECT_EQ(observer.texts(), std::vector<std::string>{c.heard});
        EXPECT_TRUE(observer.allOn(mainThread));
        EXPECT_EQ(FacebookService::isLoggedIn(), c.loggedIn) << c.heard;
        // A failed or cancelled log-in gives away neither the token nor the friends, although both
        // are in the settings.
        EXPECT_EQ(FacebookService::getAccessToken(), c.loggedIn ? c.token : "") << c.heard;
        EXPECT_EQ(FacebookService::getFriends(), c.loggedIn ? kFriends : std::vector<FacebookUser>()) << c.heard;
    }
    // Checked after the loop, so the log lines of all four cases are searched for the token.
    for (const auto& line : log().lines()) EXPECT_EQ(line.find("EAAB-desktop-token-77"), std::string::npos) << line;
}

TEST_F(DesktopFacebookTest, ALogInFromAnotherThreadIsAnsweredOnTheMainThread) {
    install(settings(Login::Success));
    std::thread other([] { FacebookService::login({"public_profile"}); });
    // Joining first makes sure that the request has been made before the frame runs; otherwise
    // step() could pass before there is anything to deliver.
    other.join();
    step();
    EXPECT_EQ(observer.texts(), std::vector<std::string>{"onLogin(true, Logged in.)"});
    EXPECT_TRUE(observer.allOn(mainThread));
}

TEST_F(DesktopFacebookTest, LogOutForgetsTheUserAndTheToken) {
    install(settings(Login::Success));
    FacebookService::login({"public_profile"});
    step();
    ASSERT_TRUE(FacebookService::isLoggedIn());
    FacebookService::logout();
    EXPECT_FALSE(FacebookService::isLoggedIn());
    EXPECT_EQ(FacebookService::getAccessToken(), "");
    EXPECT_TRUE(FacebookService::getFriends().empty());
    FacebookService::logout();  // nobody logged in: still fine
    EXPECT_FALSE(FacebookService::isLoggedIn());
}

// One plug-in serves both rounds. Its settings are changed between them, so an invite has to
// follow the newest settings and not those given at installation.
TEST_F(DesktopFacebookTest, TheInviteDialogAnswersAsTheSettingsSay) {
    auto plugin = install(settings(Login::Success));
    for (bool succeeds : {true, false}) {
        auto s = settings(Login::Success);
        s.inviteSucceeds = succeeds;
        s.inviteMessage = succeeds ? "2 invited" : "closed";
        plugin->setSettings(s);
        observer.clear();
        FacebookService::invite("https://fb.me/zevolant", "https://zevolant.test/invite.png");
        // Nothing may be heard inside the call itself: a caller can rely on invite() returning
        // before its observer is called.
        EXPECT_TRUE(observer.heard.empty());
        step();
        EXPECT_EQ(observer.texts(), std::vector<std::string>{succeeds ? "onInviteFriendsResult(true, 2 invited)"
                                                                      : "onInviteFriendsResult(false, closed)"});
    }
    EXPECT_TRUE(log().contains("invite with app link https://fb.me/zevolant and preview https://zevolant.test/invite.png"));
}

TEST_F(DesktopFacebookTest, ALogInAnsweredAfterThePlugInWentStillArrives) {
    install(settings(Login::Success));
    FacebookService::login({"public_profile"});
    // The test keeps no share of the plug-in, so taking it out of the service here leaves the
    // answer already under way to arrive without the test's help.
    FacebookService::install(nullptr);
    step();
    EXPECT_EQ(observer.texts(), std::vector<std::string>{"onLogin(true, Logged in.)"});
    // The observer heard of a success, yet the service has no plug-in left to ask and so says that
    // nobody is logged in.
    EXPECT_FALSE(FacebookService::isLoggedIn());
}

}  // namespace
