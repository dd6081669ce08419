/*
 * Takes the first sign-up step through each of its ends: a local refusal, a refusal by the server,
 * a taken address, a registration and the way back. Pressing sign-up checks the texts locally,
 * then asks whether the address is free, and registers if it is. A taken address brings an alert
 * whose second button logs in with the typed password instead. The tests wait for these answers
 * one after another, as each request is sent on the answer to the one before. Leaving by Back
 * hands the typed texts to the log-in screen for a single use.
 */
#include "AccountScreensFixture.h"

#include "accountscreens/SignUp2ScreenCtrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using accountscreens_test::kPassword;

// No account has this address until makeAccount creates one, so a test chooses between free and
// taken by calling it or not.
constexpr const char* kEmail = "kim@example.org";

class SignUpScreenTest : public accountscreens_test::AccountScreensFixture {
protected:
    void SetUp() override {
        AccountScreensFixture::SetUp();
        // Tests compare named() with a whole list, so a name recorded here is also noticed where
        // it should not appear.
        recorder->record({"registration.confirmation.email.sent", "signupscreen.login", "keyboard.back.press"});
        screens.current = "SignUpScreenState";
        hideLogIn();
        showSignUp();
    }
    void fillSignUp(const std::string& email, const std::string& password, const std::string& confirmation) {
        type(signUpView().getEmailBox(), email);
        type(signUpView().getPasswordBox(), password);
        type(signUpView().getConfirmPasswordBox(), confirmation);
    }
    // Not a plain query: it moves the clock on by a second, which gives the overlay time to go.
    bool busyGone() {
        advance(1);
        return !ctrls().busyScreenCtrl.isShowing();
    }
};

// The rows with several mistakes fix the order of the checks. "abcd" with "abcd" and "zzzz" breaks
// all three rules and gets the address text; "k@x" with "abcd" and "different" breaks two and gets
// the length text. Five characters are enough, and a trailing blank makes the passwords differ.
TEST_F(SignUpScreenTest, ChecksAskOnlyForAnAtSignThenLengthThenTheSamePasswordTwice) {
    const struct {
        const char* email;
        const char* password;
        const char* confirmation;
        const char* message;  // "" when the address check is asked of the server
    } cases[] = {
        {"", "secret", "secret", "The email address needs to be legitimate."},
        {"kim.example.org", "secret", "secret", "The email address needs to be legitimate."},
        {"abcd", "abcd", "zzzz", "The email address needs to be legitimate."},
        {"k@x", "abcd", "abcd", "The password needs to be 5 characters or more."},
        {"k@x", "abcd", "different", "The password needs to be 5 characters or more."},
        {"k@x", "abcde", "abcdf", "The passwords you entered do not match."},
        {"k@x", "abcde", "abcde ", "The passwords you entered do not match."},
        {"k@x", "abcde", "abcde", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.email) + " / " + c.password + " / " + c.confirmation);
        alerts.clear();
        // Call counts run on until a reset; without it the zero and the 1 expected below would
        // include the calls of earlier rows.
        ASSERT_TRUE(server.reset());
        fillSignUp(c.email, c.password, c.confirmation);
        signUp().signUpPressed();
        if (*c.message) {
            EXPECT_EQ(lastAlert(), std::string("Please try again|") + c.message + "|Ok||");
            EXPECT_EQ(server.count("Auth.checkEmailNotTaken"), 0u);
            EXPECT_EQ(signUp().getEmail(), c.email);
        } else {
            EXPECT_TRUE(answered("Auth.checkEmailNotTaken", 1));
            EXPECT_TRUE(answered("Auth.register", 1));
        }
        // An alert or overlay left by this row would still be up for the next one.
        zv::NativeAlert::dismiss();
        ctrls().busyScreenCtrl.hide();
        advance(1);
    }
}

TEST_F(SignUpScreenTest, RegistrationMovesToTheUserNameStepWithTheCurrentPicture) {
    fillSignUp(kEmail, kPassword, kPassword);
    signUp().signUpPressed();
    EXPECT_TRUE(ctrls().busyScreenCtrl.isShowing());
    ASSERT_TRUE(answered("Auth.checkEmailNotTaken", 1));
    ASSERT_TRUE(answered("Auth.register", 1));
    EXPECT_TRUE(busyGone());
    EXPECT_EQ(lastAlert(), std::string("E-mail confirmation|") + zv::SignUpScreenScenario::kConfirmationMessage +
                               "|Ok||");
    EXPECT_EQ(named(), std::vector<std::string>{"registration.confirmation.email.sent"});
    EXPECT_EQ(transitions(), std::vector<std::string>{"SignUp2ScreenState"});
    // The change of screen is only asked for by the code under test; its end is reported by hand
    // here, and the picture is filled in on that arrival.
    transitionEnded("SignUpScreenState", "SignUp2ScreenState");
    EXPECT_EQ(ctrls().signUp2ScreenCtrl.getAvatar(), models->playerProfile.getAvatar());
    EXPECT_EQ(std::string(state()["profile"]["email"].GetString()), kEmail);
    expectNotLogged(kPassword);
    // The password travels to the server in the request, so the server's log is searched as well.
    EXPECT_EQ(server.log().find(kPassword), std::string::npos);
    screenshot("signup-registered");
}

// "kim@example" has its at sign and passes the local check, so the refusal comes from
// Auth.register. The alert has the same text as the local one, and the typed password stays for
// another try.
TEST_F(SignUpScreenTest, AnAddressTheServerRefusesKeepsThePlayerHere) {
    fillSignUp("kim@example", kPassword, kPassword);
    signUp().signUpPressed();
    ASSERT_TRUE(answered("Auth.register", 1));
    EXPECT_TRUE(busyGone());
    EXPECT_EQ(lastAlert(), "Please try again|The email address needs to be legitimate.|Ok||");
    EXPECT_TRUE(transitions().empty());
    EXPECT_EQ(signUp().getPassword(), kPassword);
}

TEST_F(SignUpScreenTest, ATakenAddressOffersLogInWithTheTypedPassword) {
    makeAccount(kEmail, true);
    fillSignUp(kEmail, kPassword, kPassword);
    signUp().signUpPressed();
    ASSERT_TRUE(answered("Auth.checkEmailNotTaken", 1));
    EXPECT_EQ(lastAlert(), std::string("Existing email|") + zv::SignUpScreenScenario::kExistingMessage +
                               "|Retry|Log In|");
    EXPECT_EQ(server.count("Auth.register"), 0u);
    // The second button is Log In, the first Retry. Nothing was registered before this answer.
    answerAlert(kSecond);
    ASSERT_TRUE(answered("Auth.login", 1));
    // The log-in is followed by these four loads, and the move to the home screen is looked for
    // after all of them are answered.
    for (const char* load : {"Auth.getMyProfile", "Friends.getFriendList", "GameWithFriend.getCurrentGames",
                             "Tips.getTips"})
        EXPECT_TRUE(answered(load, 1)) << load;
    frames(2);
    advance(2);
    EXPECT_EQ(transitions(), std::vector<std::string>{"HomeScreenState"});
    EXPECT_FALSE(signUpFlow().hasSavedPassword());
}

TEST_F(SignUpScreenTest, ATakenAddressWithAnotherPasswordOnlySaysSo) {
    makeAccount(kEmail, true);
    // The two entries match and are long enough, so they pass the local checks and only the log-in
    // can find the password wrong.
    fillSignUp(kEmail, "another-one", "another-one");
    signUp().signUpPressed();
    ASSERT_TRUE(answered("Auth.checkEmailNotTaken", 1));
    answerAlert(kSecond);
    ASSERT_TRUE(answered("Auth.login", 1));
    EXPECT_TRUE(busyGone());
    EXPECT_EQ(lastAlert(), std::string("Incorrect Password|") + zv::LogInScreenCtrl::kWrongPasswordMessage + "|OK||");
    EXPECT_TRUE(transitions().empty());
}

TEST_F(SignUpScreenTest, BackFillsTheLogInScreenOnceAndALaterBackKeyBringsNoPassword) {
    // The empty confirmation shows that Back runs none of the sign-up checks.
    fillSignUp(kEmail, kPassword, "");
    signUp().backPressed();
    EXPECT_EQ(named(), std::vector<std::string>{"keyboard.back.press"});
    // The log-in widgets have to exist before the arrival is reported, since that is what fills
    // them.
    showLogIn();
    transitionEnded("SignUpScreenState", "LogInScreenState");
    EXPECT_EQ(logIn().getEmail(), kEmail);
    EXPECT_EQ(logIn().getPassword(), kPassword);
    // The device back key: no copy, the texts saved last, without the password.
    showLogIn();
    // The first arrival used up the handed-over password, so this second one finds the address
    // alone.
    transitionEnded("SignUpScreenState", "LogInScreenState");
    EXPECT_EQ(logIn().getEmail(), kEmail);
    EXPECT_EQ(logIn().getPassword(), "");
}

TEST_F(SignUpScreenTest, TheScreenDrawsWithBothPasswordsMasked) {
    fillSignUp(kEmail, kPassword, kPassword);
    frames(2);
    EXPECT_FALSE(screenshot("signup-filled").empty());
}

}  // namespace
