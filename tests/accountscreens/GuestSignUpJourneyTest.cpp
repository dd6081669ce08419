// A guest's whole way to an account in this process against the fake game
// server, on the real root screen and its transitions: the log-in screen
// from home and from the statistics screen, the optional prompt after a
// first quiz, the daily-limit prompt after the last one allowed, then the
// two sign-up steps and home with the new nickname; and a guest out of
// quizzes at launch, who logs in from the daily-limit prompt.
#include "play/WholeGameFixture.h"

#include "accountscreens/QSLoginHardScreenView.h"
#include "core/Lib.h"
#include "accountscreens/QSLoginSoftScreenView.h"
#include "accountscreens/SignUp2ScreenCtrl.h"
#include "accountscreens/SignUp2ScreenView.h"
#include "accountscreens/SignUpScreenScenario.h"
#include "accountscreens/SignUpScreenView.h"
#include "menus/HomeScreenView.h"
#include "menus/StatScreenScenario.h"
#include "ui/BottomMenu.h"
#include "screens/frame/FooterView.h"
#include "ui/CommonButton.h"
#include "ui/ImageButton.h"
#include "ui/buttons/CommonButtonWithLogo.h"
#include "ui/input/ZVEditBox.h"
#include "ui/score/FlipScore.h"

#include "engine/menu/Menu.h"
#include "engine/menu/MenuItemLabel.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "app/root/AppScreenView.h"
#include "app/root/AppScreenViewCtrls.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <string>

namespace {

using whole_game_test::WholeGameFixture;

constexpr const char* kEmail = "kim@example.org";
constexpr const char* kPassword = "pw-Secret-981";
// The platform's answers for a pop-up's first and second button.
constexpr int kFirst = -2;
constexpr int kSecond = -1;

engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

class GuestSignUpJourneyTest : public WholeGameFixture {
protected:
    // Until the state's transition has ended `times` times in all.
    void reach(const std::string& state, int times) {
        ASSERT_TRUE(stepServed([&] { return count("ended " + state) >= times; }, 60)) << state;
        frames(2);
    }
    // The last pop-up, answered with the platform's button code.
    void answer(const std::string& expected, int button) {
        ASSERT_TRUE(stepServed([&] { return !alerts.empty() && alerts.back() == expected; }, 20))
            << (alerts.empty() ? "no pop-up" : alerts.back());
        platform::alertDidDismiss(platform::JavaValue::string("alert-" + std::to_string(alerts.size())), button);
        frames(2);
    }
    void typeInto(zv::ZVEditBox* box, const std::string& text) {
        ASSERT_TRUE(focus(box));
        for (size_t i = 0; i < 16 && !box->getText().empty(); ++i) backspace();
        ASSERT_TRUE(type(text));
        ASSERT_TRUE(pressReturn());
    }
    void backKey() {
        zv::EventBus::instance()->publish("keyboard.back.press", zv::ApiObject());
        frames(2);
    }
    std::string serverProfile(const char* member) {
        rapidjson::Document state;
        state.Parse(server().sessionState(zv::Session::getSid()).c_str());
        const rapidjson::Value& value = state["profile"][member];
        return value.IsString() ? value.GetString() : std::to_string(value.GetInt());
    }
    // A quiz from the matching screen to the end of its result screen.
    void playAQuiz(int game) {
        reach("OpponentMatchingScreenState", game);
        ASSERT_TRUE(stepServed([&] { return count("matchingScreen.showOpponents.ended") >= game; }, 30));
        reach("QSQuestionScreenState", game);
        // The quiz's end is told anew.
        journal.erase(std::remove(journal.begin(), journal.end(), std::string("quiz.ended")), journal.end());
        step();
        const auto presses = playTheQuiz([](int q) { return std::string(q % 3 == 0 ? "W" : "R"); });
        ASSERT_EQ(presses.size(), 10u);
        reach("QSResultScreenState", game);
    }
    // An Auth call of the game's facade, waited for.
    zv::ApiObject call(const std::string& method, const zv::ApiObject& args) {
        zv::ApiObject reply;
        bool done = false;
        zv::Api::getInstance()->call(
            "Auth", method, args,
            [&](const zv::ApiObject& result) {
                reply = result;
                done = true;
            },
            [&done](void*) { done = true; });
        EXPECT_TRUE(waitFor([&done] { return done; }, std::chrono::seconds(20))) << method;
        return reply;
    }
    // A verified account with this nickname, made by another session.
    void makeAccount(const std::string& email, const std::string& nickname) {
        zv::ApiObject create;
        create["deviceType"] = "iphone5";
        const std::string other = call("createSession", create).getString();
        ASSERT_FALSE(other.empty());
        zv::ApiObject registration;
        registration["sid"] = other;
        registration["email"] = email;
        registration["password"] = kPassword;
        registration["userName"] = "";
        ASSERT_EQ(call("register", registration)["code"].getInt(), 1);
        zv::ApiObject name;
        name["sid"] = other;
        name["userName"] = nickname;
        ASSERT_EQ(call("updateUsername", name)["code"].getInt(), 1);
        ASSERT_TRUE(server().verifyAccount(email));
    }
    void expectPasswordNotLogged() {
        for (const auto& line : log().lines()) EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
        EXPECT_EQ(server().log().find(kPassword), std::string::npos);
    }
    zv::AppScreenView& views() { return root().getViews(); }
};

TEST_F(GuestSignUpJourneyTest, AGuestReachesSignUpFromEveryPromptAndLandsHomeWithTheNewNickname) {
    // A guest's second run: home at once.
    zv::Session::setFirstRunHappened();
    launchTo("new-guest");
    ASSERT_EQ(models().playerProfile.getAuthLevel(), 0);
    zv::Lib::seed(7);
    const engine::Vec2 guestLabelAt = views().homeScreenView.getNicknameLabel()->getPosition();
    screenshot("journey-guest-home");

    // Home: a game with a friend asks for an account first.
    tap(centreOf(views().homeScreenView.getPlayAFriendButton()));
    answer("|Please sign up or login to play with friends.", kSecond);
    reach("LogInScreenState", 1);
    backKey();
    reach("HomeScreenState", 2);

    // The statistics screen: the same, or home again.
    tap(centreOf(views().footerView.getBottomMenu()->getButton(2)));
    reach("StatScreenState", 1);
    answer(std::string("|") + zv::StatScreenScenario::kGuestMessage, kFirst);
    reach("HomeScreenState", 3);
    tap(centreOf(views().footerView.getBottomMenu()->getButton(2)));
    reach("StatScreenState", 2);
    answer(std::string("|") + zv::StatScreenScenario::kGuestMessage, kSecond);
    reach("LogInScreenState", 2);
    backKey();
    reach("HomeScreenState", 4);

    // A first quiz: the optional prompt, with the total the server counted.
    tap(centreOf(views().homeScreenView.getPlayButton()));
    playAQuiz(1);
    reach("QSLoginSoftScreenState", 1);
    zv::QSLoginSoftScreenView& soft = views().qsLoginSoftScreenView;
    ASSERT_TRUE(soft.hasWidgets());
    EXPECT_EQ(soft.getTotalScore()->getValueStr(), models().playerProfile.getTotalPointsStr());
    EXPECT_NE(models().playerProfile.getTotalPoints(), 0);
    EXPECT_EQ(soft.getPlayAgainMenu()->getPosition(), soft.getMenuShownPosition());
    screenshot("journey-soft-prompt");
    // Its e-mail sign-up, and back (the allowance is not used up: log-in).
    tap(centreOf(soft.getEmailButton()->getButton()));
    reach("SignUpScreenState", 1);
    backKey();
    reach("LogInScreenState", 3);
    backKey();
    reach("HomeScreenState", 5);

    // The last quiz of the day: the daily-limit prompt after its result.
    ASSERT_TRUE(server().patchSession(
        zv::Session::getSid(), R"({"profile":{"registrationRequired":1,"limitsInfo":{"quizzesLeft":0,"quizzes":5,)"
                               R"("hours":24,"hoursLeft":3,"minutesLeft":20,"notifyMe":0}}})"));
    tap(centreOf(views().homeScreenView.getPlayButton()));
    playAQuiz(2);
    reach("QSLoginHardScreenState", 1);
    zv::QSLoginHardScreenView& hard = views().qsLoginHardScreenView;
    ASSERT_TRUE(hard.hasWidgets());
    EXPECT_EQ(hard.getNotifyMeButton()->getCaption()->getString(), "Notify me in 24 hours");
    EXPECT_EQ(hard.getLimitLabel()->getString(), "Play 5 Quizzes per day Unregistered");
    ASSERT_TRUE(stepServed([&] { return server().count("Auth.saveSealShown") == 1; }, 10));
    advance(1.6);
    EXPECT_EQ(hard.getSealSprite()->getPosition(), hard.getSealShownPosition());
    tap(centreOf(hard.getNotifyMeButton()->getButton()));
    EXPECT_FALSE(hard.getNotifyMeButton()->isVisible());
    ASSERT_TRUE(stepServed([&] { return server().count("Auth.notifyWhenAnonymLimitUpdated") == 1; }, 10));
    settle();
    screenshot("journey-hard-prompt");

    // Sign-up, first step: the address and the password twice.
    tap(centreOf(hard.getEmailButton()->getButton()));
    reach("SignUpScreenState", 2);
    zv::SignUpScreenView& signUp = views().signUpScreenView;
    typeInto(signUp.getEmailBox(), kEmail);
    typeInto(signUp.getPasswordBox(), kPassword);
    typeInto(signUp.getConfirmPasswordBox(), kPassword);
    tap(centreOf(signUp.getSignUpButton()->getButton()));
    ASSERT_TRUE(stepServed([&] { return server().count("Auth.register") == 1; }, 20));
    reach("SignUp2ScreenState", 1);
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back().rfind("E-mail confirmation|", 0), 0u) << alerts.back();
    platform::alertDidDismiss(platform::JavaValue::string("alert-" + std::to_string(alerts.size())), kFirst);
    EXPECT_EQ(serverProfile("email"), kEmail);

    // Second step: the user name, checked a second after typing, then Submit.
    zv::SignUp2ScreenView& signUp2 = views().signUp2ScreenView;
    zv::SignUp2ScreenCtrl& step2 = root().getCtrls().signUp2ScreenCtrl;
    typeInto(signUp2.getUserNameBox(), "kim_42");
    advance(1.2);
    ASSERT_TRUE(stepServed([&] { return step2.getSubmitEnabled(); }, 10));
    screenshot("journey-user-name");
    tap(centreOf(signUp2.getSubmitButton()->getButton()));
    reach("HomeScreenState", 6);
    EXPECT_EQ(models().playerProfile.getNickname(), "kim_42");
    EXPECT_EQ(serverProfile("nickname"), "kim_42");
    EXPECT_EQ(views().homeScreenView.getNicknameLabel()->getString(), "kim_42");
    EXPECT_EQ(count("Network.fail"), 0);
    advance(2);
    EXPECT_TRUE(views().homeScreenView.getNicknameLabel()->isVisible());
    EXPECT_EQ(views().homeScreenView.getNicknameLabel()->getDisplayedOpacity(), 255);
    // On screen where the guest's name was: the move into home was not cut short.
    EXPECT_EQ(views().homeScreenView.getNicknameLabel()->getPositionY(), guestLabelAt.y);
    EXPECT_GE(views().homeScreenView.getNicknameLabel()->convertToWorldSpace(engine::Vec2()).x, 0.0f);
    expectPasswordNotLogged();
    screenshot("journey-home-signed-up");
}

TEST_F(GuestSignUpJourneyTest, AGuestOutOfQuizzesLogsInFromTheDailyLimitPrompt) {
    zv::Session::setFirstRunHappened();
    launchTo("hard-prompt", "QSLoginHardScreenState");
    zv::QSLoginHardScreenView& hard = views().qsLoginHardScreenView;
    ASSERT_TRUE(hard.hasWidgets());
    // Straight after the loading screen; the fresh guest has not asked to be notified.
    EXPECT_EQ(hard.getMode(), 2);
    EXPECT_TRUE(hard.getNotifyMeButton()->isVisible());
    EXPECT_EQ(hard.getNotifyMeButton()->getCaption()->getString(), "Notify me in 24 hours");
    ASSERT_TRUE(stepServed([&] { return server().count("Auth.saveSealShown") == 1; }, 10));
    // An address of its own: the run's server keeps the accounts of earlier tests.
    const std::string email = "kim.login@example.org";
    makeAccount(email, "Kim");

    // Sign-up, and the back key: out of quizzes, back to the prompt.
    tap(centreOf(hard.getEmailButton()->getButton()));
    reach("SignUpScreenState", 1);
    backKey();
    reach("QSLoginHardScreenState", 2);
    ASSERT_TRUE(stepServed([&] { return server().count("Auth.saveSealShown") == 2; }, 10));

    // The address has an account: log in with the typed password.
    tap(centreOf(hard.getEmailButton()->getButton()));
    reach("SignUpScreenState", 2);
    zv::SignUpScreenView& signUp = views().signUpScreenView;
    typeInto(signUp.getEmailBox(), email);
    typeInto(signUp.getPasswordBox(), kPassword);
    typeInto(signUp.getConfirmPasswordBox(), kPassword);
    tap(centreOf(signUp.getSignUpButton()->getButton()));
    answer(std::string("Existing email|") + zv::SignUpScreenScenario::kExistingMessage, kSecond);
    reach("HomeScreenState", 1);
    EXPECT_EQ(server().count("Auth.register"), 1u);  // the other session's only
    EXPECT_EQ(models().playerProfile.getNickname(), "Kim");
    EXPECT_EQ(models().playerProfile.getAuthLevel(), 2);
    advance(2);
    EXPECT_EQ(views().homeScreenView.getNicknameLabel()->getString(), "Kim");
    EXPECT_GE(views().homeScreenView.getNicknameLabel()->convertToWorldSpace(engine::Vec2()).x, 0.0f);
    EXPECT_EQ(count("Network.fail"), 0);
    expectPasswordNotLogged();
    screenshot("journey-home-logged-in");
}

}  // namespace
