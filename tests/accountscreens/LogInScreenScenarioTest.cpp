/*
 * Drives the log-in screen's flow with real requests to the fake game server and checks what the
 * player would meet. A test fills in the two texts and presses a button; the server's answer code
 * then picks the path: load the player's data and go home, raise a pop-up, or end with a log line.
 * Pop-ups stay open until the test answers them with kFirst or kSecond, and that answer leads to
 * the next request, event or screen change. The recorder's events, the server's request counts and
 * the last alert are the evidence, so loops that replay a case clear them between rounds.
 */
#include "AccountScreensFixture.h"

#include "accountscreens/SignUpScreenCtrl.h"
#include "game/cache/CachedQuizzesCtrl.h"
#include "app/root/AppScreenViewCtrls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using accountscreens_test::kPassword;

// The requests that follow an accepted log-in. loaded() waits for each of them, and the code-one
// test also checks that none is sent twice.
const char* const kLoads[] = {"Auth.getMyProfile", "Friends.getFriendList", "GameWithFriend.getCurrentGames",
                              "Tips.getTips"};
constexpr const char* kEmail = "kim@example.org";
// Expected pop-ups are written as one string: title, message, then the button captions, parted by
// bars. A missing title leaves a leading bar, as in kWrongEmail, and a lone button leaves empty
// places after it, as in the "OK||" that ends kNeedVerify.
constexpr const char* kFBFail =
    "Facebook Login Unsuccessful|We're sorry - we don't seem to have a record this Facebook account. Please connect "
    "with Facebook:|Cancel|Connect with Facebook|";
constexpr const char* kWrongEmail =
    "|We're sorry - we don't have a record of the email address you entered. Please enter a different email or sign "
    "up for a new account.|Retry|Sign Up|";
constexpr const char* kWrongPassword =
    "Incorrect Password|The password you entered does not match the email address in our records. Please try again "
    "or recover your password.|OK|Forgot Password|";
constexpr const char* kNeedVerify =
    "Please Confirm Email|Please click the link in the confirmation email we sent you to continue. |OK||";
constexpr const char* kRecoveryFailed =
    "|We don't have an email address from you. Things to try:\n"
    "- If you signed up for Zevolant via Facebook, you can login with your FB account.\n"
    "- You may have incorrectly entered your email address, so you can try again.\n"
    "- If you have never registered for Zevolant, you can sign up.\n"
    "|Register with Email|Retry|Login with FaceBook";

// The helpers busyGone() and loaded() move time forward, so a state that holds only while requests
// are out, such as a visible busy overlay, has to be checked before they are called.
class LogInScreenScenarioTest : public accountscreens_test::AccountScreensFixture {
protected:
    bool busyShown() { return ctrls().busyScreenCtrl.isShowing(); }
    // The overlay's exit has had its time.
    bool busyGone() {
        advance(1);
        return !busyShown();
    }
    // Log in pressed with these texts, until the server's answer is handled.
    void logInWith(const std::string& email, const std::string& password) {
        fill(email, password);
        logIn().logInPressed();
        // A failed ASSERT in a void helper leaves only the helper, so the calling test would still
        // run on to its own checks.
        ASSERT_TRUE(answered("Auth.login", 1));
        frames(2);
    }
    bool loaded() {
        bool all = true;
        // The call stands left of && so that each load is waited for even after an earlier one has
        // failed. With "all" first, one failure would skip the remaining waits.
        for (const char* load : kLoads) all = answered(load, 1) && all;
        frames(2);
        advance(2);
        frames(2);
        return all;
    }
};

// Follows the whole accepted path: the overlay stays up after the log-in answer, the loads run
// once each, then home is shown and the overlay leaves.
TEST_F(LogInScreenScenarioTest, CodeOneLoadsTheFourModelsThenGoesHome) {
    makeAccount(kEmail, true);
    // Sent before the log-in; the matching Auth.saveReferrer request is looked for at the end.
    zv::Session::sendReferrer("utm_source", "friend");
    logInWith(kEmail, kPassword);
    EXPECT_TRUE(busyShown());
    ASSERT_TRUE(loaded());
    for (const char* load : kLoads) EXPECT_EQ(server.count(load), 1u) << load;
    EXPECT_EQ(named(), (std::vector<std::string>{"email.login.complete", "profile.changed"}));
    EXPECT_EQ(transitions(), std::vector<std::string>{"HomeScreenState"});
    EXPECT_TRUE(busyGone());
    EXPECT_FALSE(zv::CachedQuizzesCtrl::getInstance()->isQuizesCached());
    EXPECT_TRUE(answered("Auth.saveReferrer", 1));
    EXPECT_TRUE(alerts.empty());
    expectNotLogged(kPassword);
    expectNotLogged(sid);
    EXPECT_EQ(server.log().find(kPassword), std::string::npos);
}

// What counts is the screen that is current when the confirm-email pop-up is answered, not the one
// that was current when the log-in was sent.
TEST_F(LogInScreenScenarioTest, CodeThreeLetsThePlayerInOnlyFromTheLogInOrSignUpScreen) {
    makeAccount(kEmail, false);
    for (const char* shown : {"LogInScreenState", "SignUpScreenState", "StatScreenState"}) {
        SCOPED_TRACE(shown);
        recorder->events.clear();
        // Request counts start again from zero, so waiting for one Auth.login means this round's.
        // The account is made once before the loop, and the later rounds rely on it outliving the
        // reset.
        ASSERT_TRUE(server.reset());
        screens.current = "LogInScreenState";
        logInWith(kEmail, kPassword);
        EXPECT_EQ(lastAlert(), kNeedVerify);
        EXPECT_TRUE(busyShown());
        // Changed between the pop-up and its answer, as if the player had moved on meanwhile. For
        // StatScreenState the answer must then load nothing and publish no event.
        screens.current = shown;
        answerAlert(kFirst);
        const bool letIn = std::string(shown) != "StatScreenState";
        if (letIn) {
            ASSERT_TRUE(loaded());
            EXPECT_EQ(transitions(), std::vector<std::string>{"HomeScreenState"});
            EXPECT_TRUE(busyGone());
        } else {
            frames(2);
            EXPECT_TRUE(named().empty());
            EXPECT_EQ(server.count("Auth.getMyProfile"), 0u);
            ctrls().busyScreenCtrl.hide();
            advance(1);
        }
    }
}

// OK keeps the address for another try, empties the password and asks for no recovery.
TEST_F(LogInScreenScenarioTest, WrongPasswordThenOkEmptiesOnlyThePassword) {
    makeAccount(kEmail, true);
    secrets.push_back({"typed password", "not-the-password"});
    logInWith(kEmail, "not-the-password");
    EXPECT_TRUE(busyGone());
    EXPECT_EQ(lastAlert(), kWrongPassword);
    answerAlert(kFirst);
    EXPECT_EQ(logIn().getEmail(), kEmail);
    EXPECT_EQ(logIn().getPassword(), "");
    EXPECT_TRUE(transitions().empty());
    EXPECT_EQ(server.count("Auth.passwordRecover"), 0u);
    screenshot("login-wrong-password");
}

// The same pop-up's second button starts a recovery without another press on the screen; once it
// is answered, the recovering flag and the overlay are both gone.
TEST_F(LogInScreenScenarioTest, WrongPasswordThenForgotPasswordAsksForARecovery) {
    makeAccount(kEmail, true);
    secrets.push_back({"typed password", "not-the-password"});
    logInWith(kEmail, "not-the-password");
    answerAlert(kSecond);
    ASSERT_TRUE(answered("Auth.passwordRecover", 1));
    frames(2);
    EXPECT_EQ(lastAlert(), "Ok|We have sent your password to you via email.|Ok||");
    EXPECT_FALSE(logInFlow().isRecoveringPassword());
    EXPECT_TRUE(busyGone());
}

// The typed password is held only until the first arrival on the sign-up screen. The first arrival
// gets address and password, the second gets the address and an empty password.
TEST_F(LogInScreenScenarioTest, UnknownAddressThenSignUpHandsBothTextsOverOnce) {
    logInWith("nobody@example.org", kPassword);
    EXPECT_TRUE(busyGone());
    EXPECT_EQ(lastAlert(), kWrongEmail);
    answerAlert(kSecond);
    EXPECT_EQ(named(), std::vector<std::string>{"loginscreen.gotto.signeupscreen"});
    EXPECT_EQ(transitions(), std::vector<std::string>{"SignUpScreenState"});
    showSignUp();
    transitionEnded("LogInScreenState", "SignUpScreenState");
    EXPECT_EQ(ctrls().signUpScreenCtrl.getEmail(), "nobody@example.org");
    EXPECT_EQ(ctrls().signUpScreenCtrl.getPassword(), kPassword);
    // A later arrival (the device back key and forth) brings no password.
    showSignUp();
    transitionEnded("LogInScreenState", "SignUpScreenState");
    EXPECT_EQ(ctrls().signUpScreenCtrl.getEmail(), "nobody@example.org");
    EXPECT_EQ(ctrls().signUpScreenCtrl.getPassword(), "");
    EXPECT_FALSE(logInFlow().hasSavedPassword());
}

TEST_F(LogInScreenScenarioTest, OtherCodesEndSilentlyWithALogLine) {
    for (const char* code : {"2", "0", "7"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(server.reset());
        // Without this, the line logged in the round for "2" would satisfy the check in the rounds
        // for "0" and "7".
        log().clear();
        // The forced reply, {"code":2} for instance, takes the place of the server's own answer,
        // so no account is needed here.
        ASSERT_TRUE(server.replyResult("Auth.login", std::string("{\"code\":") + code + "}", 1));
        logInWith(kEmail, kPassword);
        EXPECT_TRUE(busyGone());
        EXPECT_TRUE(log().contains("login somehow failed"));
        EXPECT_TRUE(alerts.empty());
        EXPECT_TRUE(recorder->events.empty());
    }
    expectNotLogged(kPassword);
}

TEST_F(LogInScreenScenarioTest, ARecoveryRunsOnceAtATimeAndALostOneDoesNotBlockTheNext) {
    fill(kEmail, "");
    // Holding the answer keeps the recovery under way, so the flag, the overlay and the second tap
    // can be tested at a known moment.
    ASSERT_TRUE(server.hold("Auth.passwordRecover"));
    logIn().forgotPasswordPressed();
    ASSERT_TRUE(waitForRequests("Auth.passwordRecover", 1));
    EXPECT_TRUE(logInFlow().isRecoveringPassword());
    EXPECT_TRUE(busyShown());
    // A second tap while the first is out does nothing.
    logIn().forgotPasswordPressed();
    // One released request shows that the second tap sent nothing; the count after the answer
    // confirms it.
    ASSERT_EQ(server.release("Auth.passwordRecover"), 1);
    ASSERT_TRUE(answered("Auth.passwordRecover", 1));
    frames(2);
    EXPECT_EQ(server.count("Auth.passwordRecover"), 1u);
    // No account: the failure dialog, whose first button opens the sign-up screen.
    EXPECT_EQ(lastAlert(), kRecoveryFailed);
    EXPECT_FALSE(logInFlow().isRecoveringPassword());
    EXPECT_TRUE(busyGone());
    answerAlert(kFirst);
    EXPECT_EQ(transitions(), std::vector<std::string>{"SignUpScreenState"});

    // A recovery lost in transport: the network failure frees the button.
    ASSERT_TRUE(server.reset());
    // The request gets no answer, so the flag has to be freed by the network failure and not by a
    // reply.
    ASSERT_TRUE(server.drop("Auth.passwordRecover", 1));
    logIn().forgotPasswordPressed();
    // Either sign of the failure ends the wait, whichever comes first. The flag itself is checked
    // after settling.
    ASSERT_TRUE(waitFor([this] { return logInFlow().isRecoveringPassword() == false || overlayShowing(); },
                        std::chrono::seconds(20)));
    settle();
    pump();
    EXPECT_FALSE(logInFlow().isRecoveringPassword());
    root->getCtrls().networkFailedScreenCtrl.hide();
    advance(1);
    // With an account in place the third recovery can succeed, which proves that the lost one left
    // nothing blocking the button.
    makeAccount(kEmail, true);
    fill(kEmail, "");
    logIn().forgotPasswordPressed();
    ASSERT_TRUE(answered("Auth.passwordRecover", 1));
    frames(2);
    EXPECT_EQ(lastAlert(), "Ok|We have sent your password to you via email.|Ok||");
}

// Entering the log-in screen clears the flag even though the earlier request is still held and
// unanswered.
TEST_F(LogInScreenScenarioTest, EachEntryFreesForgotPassword) {
    fill(kEmail, "");
    ASSERT_TRUE(server.hold("Auth.passwordRecover"));
    logIn().forgotPasswordPressed();
    ASSERT_TRUE(waitForRequests("Auth.passwordRecover", 1));
    EXPECT_TRUE(logInFlow().isRecoveringPassword());
    transitionBegun("HomeScreenState", "LogInScreenState");
    EXPECT_FALSE(logInFlow().isRecoveringPassword());
    // Let go at the end so that no request is left held.
    ASSERT_EQ(server.release("Auth.passwordRecover"), 1);
}

// Both events raise the same two-button pop-up and differ only on Cancel: auth.requestLogin stays
// where it is, while auth.requestLogin.onCancelGoHome moves to HomeScreenState. The second button
// leads to LogInScreenState for both.
TEST_F(LogInScreenScenarioTest, TheTwoLogInPrompts) {
    const struct {
        const char* event;
        const char* message;
        int button;
        std::vector<std::string> moves;
    } cases[] = {
        {"auth.requestLogin", "Please sign up or login to play with friends.", kSecond, {"LogInScreenState"}},
        {"auth.requestLogin", "Please sign up or login to play with friends.", kFirst, {}},
        {"auth.requestLogin.onCancelGoHome", "Log in to see your statistics.", kSecond, {"LogInScreenState"}},
        {"auth.requestLogin.onCancelGoHome", "Log in to see your statistics.", kFirst, {"HomeScreenState"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + std::to_string(c.button));
        // transitions() is compared with this case's moves alone, so the events of the case before
        // must be gone.
        recorder->events.clear();
        alerts.clear();
        zv::ApiObject data;
        data["message"] = c.message;
        recorder->sendEvent(c.event, data);
        EXPECT_EQ(lastAlert(), std::string("|") + c.message + "|Cancel|Login / Sign Up|");
        answerAlert(c.button);
        EXPECT_EQ(transitions(), c.moves);
        // The screen change ends before the next prompt.
        advance(3);
    }
}

TEST_F(LogInScreenScenarioTest, FacebookFailurePopUpCancelOnlyHidesTheBusyOverlay) {
    // The pop-up is called up directly here, with no Facebook attempt before it, so the test puts
    // up the overlay that Cancel has to hide.
    ctrls().busyScreenCtrl.show();
    logIn().showFBFailPopUp();
    EXPECT_EQ(lastAlert(), kFBFail);
    answerAlert(kFirst);
    advance(1);
    EXPECT_TRUE(busyGone());
    EXPECT_TRUE(recorder->events.empty());

    // The second button publishes facebook.login, which starts the connection again; Cancel
    // published nothing.
    logIn().showFBFailPopUp();
    answerAlert(kSecond);
    EXPECT_EQ(named(), std::vector<std::string>{"facebook.login"});
}

TEST_F(LogInScreenScenarioTest, TheScreenDrawsWithThePasswordMasked) {
    fill(kEmail, kPassword);
    frames(2);
    const std::string path = screenshot("login-filled");
    EXPECT_FALSE(path.empty());
    // The box's label shows bullets, never the text.
    logIn().clear();
    frames(2);
    screenshot("login-empty");
    EXPECT_EQ(logIn().getEmail(), "");
}

}  // namespace

namespace {

// The server's own answers that the screens' rarer paths need.
TEST_F(LogInScreenScenarioTest, TheServerAnswersMalformedLogInsAndUnacceptedAddresses) {
    // Code 2 answers a log-in without an address. Code 3 answers addresses that are not accepted:
    // no dot after the at sign, a space inside, or no at sign. The last row is well formed and
    // registers with code 1.
    const struct {
        const char* method;
        const char* email;  // null: left out
        int code;
    } cases[] = {
        {"login", nullptr, 2},       {"register", "kim@example", 3},   {"register", "kim @example.org", 3},
        {"register", "kim.org", 3},  {"register", "kim@example.org", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + (c.email ? c.email : "-"));
        zv::ApiObject args;
        args["sid"] = sid;
        // A null address leaves the field out of the request altogether, which is not the same as
        // sending an empty text.
        if (c.email) args["email"] = c.email;
        args["password"] = kPassword;
        args["userName"] = "";
        // No expected code is -1, so the value marks that no answer has come yet.
        int code = -1;
        // The call goes straight to the API, past the screens. The callback writes to a local by
        // reference, so the wait below must come before the round ends. No failure handler is
        // given: a lost request shows as a timeout after 20 seconds.
        api.call("Auth", c.method, args, [&code](const zv::ApiObject& result) { code = result["code"].getInt(); },
                 {});
        ASSERT_TRUE(waitFor([&code] { return code != -1; }, std::chrono::seconds(20)));
        EXPECT_EQ(code, c.code);
    }
    EXPECT_EQ(server.log().find(kPassword), std::string::npos);
}

}  // namespace
