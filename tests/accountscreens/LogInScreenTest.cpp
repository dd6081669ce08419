/*
 * Sorts e-mail and password pairs through the log-in controller and checks where each press ends
 * up. In two of the tests recordListeners first swaps the listeners for recorders, so presses
 * leave names in one shared list that is compared in order. The other test keeps the listeners as
 * they are and looks at the alert, the server's request count and the transitions instead. Presses
 * come as direct controller calls first and as real taps on the widgets last.
 */
#include "AccountScreensFixture.h"

#include "ui/CommonButton.h"
#include "ui/buttons/CommonButtonWithLogo.h"

#include "engine/menu/MenuItemLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using accountscreens_test::kPassword;

class LogInScreenTest : public accountscreens_test::AccountScreensFixture {
protected:
    // Every listener of the controller records its name instead.
    void recordListeners() {
        // The inner lambda keeps only the pointer to the name, which works because string literals
        // outlive the listeners.
        const auto named = [this](const char* name) { return [this, name](void*) { heard.push_back(name); }; };
        logIn().setLogInFacebookListener(named("facebook"));
        logIn().setLogInEmailListener(named("logIn"));
        logIn().setSignUpEmailListener(named("signUp"));
        logIn().setForgotPasswordListener(named("forgot"));
        logIn().setIncorrectEmailListener(named("badEmail"));
        logIn().setIncorrectPasswordListener(named("badPassword"));
    }
    std::vector<std::string> heard;
};

TEST_F(LogInScreenTest, EachActionChecksTheEmailThenThePasswordBytes) {
    recordListeners();
    const struct {
        const char* email;
        const char* password;
        const char* logInOrSignUp;  // the listener Log in and Sign up reach ("" for their own)
        const char* forgot;
    } cases[] = {
        {"kim.example.org", "secret", "badEmail", "badEmail"},   // no at sign
        {"kim@example", "secret", "badEmail", "badEmail"},       // no full stop after it
        {"kim@.org", "secret", "badEmail", "badEmail"},          // nothing between
        {"kim@example.org.", "secret", "badEmail", "badEmail"},  // ends in a full stop
        {"kim@example.org", "abcd", "badPassword", "forgot"},    // 4 bytes; recovery ignores it
        {"kim@example.org", "\xC3\xA9\xC3\xA9\xC3\xA9", "", "forgot"},  // 6 bytes in 3 characters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.email) + " / " + c.password);
        fill(c.email, c.password);
        heard.clear();
        logIn().logInPressed();
        logIn().signUpPressed();
        logIn().forgotPasswordPressed();
        // An empty entry means the input passed, so the last row expects logIn, signUp, forgot,
        // while the "abcd" row expects badPassword, badPassword, forgot.
        const std::string own = c.logInOrSignUp;
        EXPECT_EQ(heard, (std::vector<std::string>{own.empty() ? "logIn" : own, own.empty() ? "signUp" : own,
                                                    c.forgot}));
        EXPECT_EQ(logIn().getEmail(), c.email);
        EXPECT_EQ(logIn().getPassword(), c.password);
    }
}

TEST_F(LogInScreenTest, RefusedInputExplainsItselfAndNothingIsSent) {
    const std::string badEmail = "Please try again|The email address needs to be legitimate.|||";
    fill("kim@example", kPassword);
    logIn().logInPressed();
    // The 57 characters stop just before the sentence's full stop (17 for the title and its bar,
    // 40 of the sentence), so the rest of the alert is not compared.
    EXPECT_EQ(lastAlert().substr(0, 57), badEmail.substr(0, 57));
    zv::NativeAlert::dismiss();
    fill("kim@example.org", "abcd");
    logIn().signUpPressed();
    EXPECT_NE(lastAlert().find("The password needs to be 5 characters or more."), std::string::npos);
    EXPECT_EQ(server.count("Auth.login"), 0u);
    EXPECT_TRUE(transitions().empty());
}

}  // namespace

namespace {

// Content size is in the node's own coordinates, so a 200x80 node gives (100, 40), which the
// conversion turns into the world point a tap needs.
engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

TEST_F(LogInScreenTest, TappingTheWidgetsRunsTheirChecks) {
    recordListeners();
    fill("kim@example", "secret");
    tap(centreOf(logInView().getLogInButton()));
    tap(centreOf(logInView().getSignUpButton()));
    fill("kim@example.org", "secret");
    tap(centreOf(logInView().getLogInButton()));
    EXPECT_EQ(heard, (std::vector<std::string>{"badEmail", "badEmail", "logIn"}));
    // Disabled, Log in stays silent; Sign up keeps its state.
    heard.clear();
    // The fields still hold the pair that just passed, so the silence comes from the disabled
    // button and not from a failed check.
    logIn().setEnabled(false);
    tap(centreOf(logInView().getLogInButton()));
    tap(centreOf(logInView().getSignUpButton()));
    EXPECT_EQ(heard, std::vector<std::string>{"signUp"});
    logIn().setEnabled(true);
}

}  // namespace
