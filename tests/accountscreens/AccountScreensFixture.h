#pragma once

#include "../api/AppFixture.h"

#include "accountscreens/LogInScreenCtrl.h"
#include "accountscreens/LogInScreenScenario.h"
#include "accountscreens/LogInScreenView.h"
#include "accountscreens/SignUpScreenCtrl.h"
#include "accountscreens/SignUpScreenScenario.h"
#include "accountscreens/SignUpScreenView.h"
#include "core/native/NativeAlert.h"
#include "platform/JavaCallbacks.h"
#include "platform/JavaClasses.h"
#include "app/root/AppScreenView.h"
#include "support/SecretLogs.h"
#include "ui/input/ZVEditBox.h"

#include "engine/app/Director.h"
#include "engine/app/GLView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace accountscreens_test {

constexpr const char* kPassword = "pw-Secret-981";

// The account screens on the root screen with the app's standing scenarios
// over a session of the fake game server; native alerts are recorded as
// "title|message|first|second|third" and answered by the test.
class AccountScreensFixture : public api_test::AppFixture {
protected:
    // The platform's answers for the first, second and third button.
    static constexpr int kFirst = -2;
    static constexpr int kSecond = -1;
    static constexpr int kThird = -3;

    void SetUp() override {
        AppFixture::SetUp();
        useThePhonesFrame("accounts");
        recordAlerts();
        recorder->record({"facebook.login", "loginscreen.gotto.signeupscreen", "email.login.complete",
                          "profile.changed", "screens.makeTransition"});
        models->setSessionDataJSON("{\"sid\":\"" + sid + "\"}");
        screens.current = "LogInScreenState";
        showLogIn();
    }
    void TearDown() override {
        hideLogIn();
        hide(signUpView());
        AppFixture::TearDown();
        expectNoSecretsLogged();
    }

    // No password, session id or access token of the run in any log: the
    // engine's, the Java part's (crash reports, analytics, alerts) or the
    // fake server's. Every test ends with this check.
    void expectNoSecretsLogged() {
        std::vector<testing_support::Secret> all = testing_support::sessionSecrets(sid, facebook, server);
        all.push_back({"password", kPassword});
        all.insert(all.end(), secrets.begin(), secrets.end());
        EXPECT_TRUE(testing_support::noSecretsIn(all, testing_support::logsOf(log(), java, server)));
    }

    // The log-in screen's widgets built anew and bound, as an arrival does.
    void showLogIn() {
        putOnScene(logInView());
        ASSERT_EQ(logInView().getScreenWidgets().getNodes().size(), 7u);
        logIn().init(&logInView());
        step();
    }
    void hideLogIn() { hide(logInView()); }
    // The sign-up screen's widgets built anew and bound.
    void showSignUp() {
        putOnScene(signUpView());
        ASSERT_EQ(signUpView().getScreenWidgets().getNodes().size(), 6u);
        signUp().init(&signUpView());
        step();
    }
    void hide(zv::ScreenView& view) { takeOffScene(view); }

    // The end of a screen change, as the transition control reports it.
    void transitionEnded(const std::string& from, const std::string& to) {
        zv::ApiObject data;
        data["from"] = from;
        data["to"] = to;
        recorder->sendEvent("screens.makeTransition.ended", data);
    }
    void transitionBegun(const std::string& from, const std::string& to) {
        zv::ApiObject data;
        data["from"] = from;
        data["to"] = to;
        recorder->sendEvent("screens.makeTransition.begun", data);
    }

    // An account made by another session; verified when asked.
    void makeAccount(const std::string& email, bool verified) {
        const std::string other = serverSession();
        ASSERT_FALSE(other.empty());
        zv::ApiObject args;
        args["sid"] = other;
        args["email"] = email;
        args["password"] = kPassword;
        args["userName"] = "";
        int code = -1;
        api.call("Auth", "register", args, [&code](const zv::ApiObject& result) { code = result["code"].getInt(); },
                 {});
        ASSERT_TRUE(waitFor([&code] { return code != -1; }, std::chrono::seconds(20)));
        ASSERT_EQ(code, 1);
        if (verified) {
            ASSERT_TRUE(server.verifyAccount(email));
        }
        ASSERT_TRUE(settle());
        ASSERT_TRUE(server.reset());
    }

    void type(zv::ZVEditBox* box, const std::string& text) {
        box->setText("");
        box->openKeyboard();
        box->insertText(text);
        box->closeKeyboard();
    }
    void fill(const std::string& email, const std::string& password) {
        type(logInView().getEmailBox(), email);
        type(logInView().getPasswordBox(), password);
    }

    // A box deferred to the next tick takes a frame more to reach the platform.
    std::string lastAlert() { return AppFixture::lastAlert(4); }

    zv::LogInScreenView& logInView() { return root->getViews().logInScreenView; }
    zv::LogInScreenCtrl& logIn() { return ctrls().logInScreenCtrl; }
    zv::LogInScreenScenario& logInFlow() { return standing().logInScreenScenario; }
    zv::SignUpScreenView& signUpView() { return root->getViews().signUpScreenView; }
    zv::SignUpScreenCtrl& signUp() { return ctrls().signUpScreenCtrl; }
    zv::SignUpScreenScenario& signUpFlow() { return standing().signUpScreenScenario; }

    // A test's own secrets, checked with the run's at its end.
    std::vector<testing_support::Secret> secrets;
};

}  // namespace accountscreens_test
