// The daily-limit prompt driven through its controller against the fake
// game server: arrival from the loading and the result screens, the limits
// and their captions, "Notify me", the seal and its report, the Facebook
// failure, the touches on the seal.
#include "PromptsFixture.h"

#include "accountscreens/LoginHardScreenScenario.h"
#include "core/Lib.h"
#include "ui/CommonButton.h"
#include "ui/buttons/CommonButtonWithLogo.h"

#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Hard = zv::LoginHardScreenScenario;

class LoginHardScreenTest : public prompts_test::PromptsFixture {
protected:
    // The prompt is built before each test body, so tests that need other limits load a profile
    // and call showHard again.
    void SetUp() override {
        PromptsFixture::SetUp();
        showHard();
    }
    // The arrival's handler moves to the next tick.
    void arrive(const std::string& from) {
        // Only the screen being left varies; the screen arrived at is fixed to this prompt.
        transitionBegun(from, Hard::kState);
        frames(2);
    }
    std::string notifyCaption() { return hardView().getNotifyMeButton()->getCaption()->getString(); }
    bool notifyVisible() { return hardView().getNotifyMeButton()->isVisible(); }
};

TEST_F(LoginHardScreenTest, ArrivalFillsTheLimitsAndTheModeFromTheProfile) {
    // The mode follows the screen left and the button follows notifyMe, so the rows mix the two.
    // The last row returns to waiting after two after-result rows, which shows that the mode is
    // set afresh on each arrival.
    const struct {
        const char* from;
        int notifyMe;
        int mode;
    } cases[] = {
        {"LoadingScreenState", 0, Hard::kModeWaiting},
        {"QSResultScreenState", 0, Hard::kModeAfterResult},
        {"QSWinLoseScreenState", 1, Hard::kModeAfterResult},
        {"LoadingScreenState", 1, Hard::kModeWaiting},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " notifyMe " + std::to_string(c.notifyMe));
        // The text lists the profile's members without outer braces; the closing brace added at
        // the end belongs to limitsInfo. Hours (24) and hoursLeft (7) differ, so a caption built
        // from the wrong one would show.
        loadProfile(R"("registrationRequired":1,"limitsInfo":{"quizzesLeft":0,"quizzes":5,"hours":24,)"
                    R"("hoursLeft":7,"minutesLeft":41,"notifyMe":)" +
                    std::to_string(c.notifyMe) + "}");
        showHard();
        arrive(c.from);
        EXPECT_EQ(hardView().getMode(), c.mode);
        EXPECT_EQ(notifyCaption(), "Notify me in 24 hours");
        EXPECT_EQ(hardView().getLimitLabel()->getString(), "Play 5 Quizzes per day Unregistered");
        EXPECT_EQ(hardView().getHoursLeft(), 7);
        EXPECT_EQ(hardView().getMinutesLeft(), 41);
        EXPECT_EQ(notifyVisible(), c.notifyMe == 0);
        for (engine::Label* label : {hardView().getOrLabel(), hardView().getLimitLabel(), hardView().getNoteLabel()})
            EXPECT_EQ(label->getOpacity(), 255);
        // The explanation shares the prompt with the three labels above but has to stay
        // transparent on arrival.
        EXPECT_EQ(hardView().getExplanationLabel()->getOpacity(), 0);
    }
    // Another screen's arrival changes nothing.
    hard().setNotifyMeButtonVisible(false);
    transitionBegun("QSResultScreenState", "HomeScreenState");
    frames(2);
    EXPECT_FALSE(notifyVisible());
    screenshot("login-hard-notified");
}

TEST_F(LoginHardScreenTest, MissingOrWrongTypedLimitsReadZeroWithALogLine) {
    // The rows go from no limits at all, through limits with members absent, to members of the
    // wrong type.
    const struct {
        const char* profile;
        const char* logged;
    } cases[] = {
        {R"({"limitsInfo":null})", "LoginHardScreenScenario: limitsInfo.hours missing, read as 0"},
        {R"({"limitsInfo":{"quizzes":5}})", "LoginHardScreenScenario: limitsInfo.notifyMe missing, read as 0"},
        {R"({"limitsInfo":{"hours":"24","quizzes":[5],"notifyMe":"1"}})",
         "LoginHardScreenScenario: limitsInfo.notifyMe is not a number, read as 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        // Without this, a line logged for an earlier row could satisfy the check of a later one.
        log().clear();
        models->setPlayerProfileDataJSON(c.profile);
        showHard();
        arrive("QSResultScreenState");
        // In the last row hours is the string "24", which is not converted but read as 0, like an
        // absent value.
        EXPECT_EQ(hardView().getHours(), 0);
        EXPECT_TRUE(log().contains(c.logged));
        // A missing "notifyMe" offers the notify button.
        EXPECT_TRUE(notifyVisible());
        EXPECT_EQ(notifyCaption(), "Notify me in 0 hours");
    }
    // Checked only after the last row, whose quizzes is an array; the second row carries a proper
    // 5, so zero would not suit every row.
    EXPECT_EQ(hardView().getMaxQuizzes(), 0);
    screenshot("login-hard-no-limits");
}

TEST_F(LoginHardScreenTest, NotifyMeHidesTheButtonAtOnceAndReachesTheServer) {
    // With limitsInfo null the button is on offer, which the tap below needs.
    loadProfile(R"("registrationRequired":1,"limitsInfo":null)");
    arrive("QSResultScreenState");
    ASSERT_TRUE(notifyVisible());
    tap(prompts_test::centreOf(hardView().getNotifyMeButton()->getButton()));
    // Checked before the request is known to be answered, so the button may not wait for the
    // server to disappear.
    EXPECT_FALSE(notifyVisible());
    // Arriving from the result screen gave the after-result mode; the press switches it to
    // waiting.
    EXPECT_EQ(hardView().getMode(), Hard::kModeWaiting);
    ASSERT_TRUE(answered("Auth.notifyWhenAnonymLimitUpdated", 1));
    const auto sent = args(server.requests("Auth.notifyWhenAnonymLimitUpdated").at(0));
    EXPECT_EQ(memberNames(sent), std::vector<std::string>{"sid"});
    EXPECT_EQ(std::string(sent["sid"].GetString()), sid);
    EXPECT_EQ(state()["profile"]["limitsInfo"]["notifyMe"].GetInt(), 1);
    EXPECT_FALSE(notifyVisible());

    // The next arrival asks the profile again: the server now says notified.
    loadProfile(R"("registrationRequired":1)");
    // The profile text above names no limitsInfo, so a hidden button here can only come from what
    // the server stored after the press.
    showHard();
    arrive("QSResultScreenState");
    EXPECT_FALSE(notifyVisible());
}

TEST_F(LoginHardScreenTest, NotifyMeHidesTheButtonWhenTheServerFails) {
    // The failure is arranged before the press so that the request meets it.
    ASSERT_TRUE(server.replyStatus("Auth.notifyWhenAnonymLimitUpdated", 500));
    arrive("QSResultScreenState");
    hard().notifyMePressed();
    EXPECT_FALSE(notifyVisible());
    ASSERT_TRUE(answered("Auth.notifyWhenAnonymLimitUpdated", 1));
    // The extra frames give a late failure handler time to run; it must not bring the button back
    // or change the mode.
    frames(3);
    EXPECT_FALSE(notifyVisible());
    EXPECT_EQ(hardView().getMode(), Hard::kModeWaiting);
}

TEST_F(LoginHardScreenTest, TheSealRisesOverOneAndAHalfSecondsThenIsReported) {
    arrive("LoadingScreenState");
    engine::Sprite* seal = hardView().getSealSprite();
    // Arrival only parks the seal, hidden and transparent. The rise starts when the transition
    // ends, so the two events are sent separately.
    EXPECT_EQ(seal->getPosition(), hardView().getSealHiddenPosition());
    EXPECT_EQ(seal->getOpacity(), 0);
    // Taken before the rise starts, this is the lower bound for the reported time; the upper bound
    // is read after the report is in.
    const uint64_t before = zv::Lib::getTimestampInMillis();
    transitionEnded("LoadingScreenState", Hard::kState);
    frames(2);
    // The seal is opaque within two frames, so the rest of the entrance is movement alone.
    EXPECT_EQ(seal->getOpacity(), 255);
    const float hiddenY = hardView().getSealHiddenPosition().y;
    const float shownY = hardView().getSealShownPosition().y;
    ASSERT_LT(hiddenY, shownY);
    // This is half of the 1.5 seconds. An even movement would be about half way, so being clearly
    // past it but short of the end shows the easing.
    advance(0.75);
    EXPECT_GT(seal->getPositionY(), hiddenY + 0.5f * (shownY - hiddenY));  // eased out: more than half way
    EXPECT_LT(seal->getPositionY(), shownY);
    // Together 0.75 and 0.8 make 1.55 seconds, just beyond the end of the rise.
    advance(0.8);
    EXPECT_EQ(seal->getPosition(), hardView().getSealShownPosition());
    ASSERT_TRUE(answered("Auth.saveSealShown", 1));
    rapidjson::Document reports;
    reports.Parse(server.reports(sid).c_str());
    ASSERT_TRUE(reports.IsObject() && reports.HasMember("seals"));
    ASSERT_EQ(reports["seals"].Size(), 1u);
    // The report carries the timestamp as a string, and milliseconds since the epoch need 64 bits,
    // hence stoull.
    const uint64_t stamp = std::stoull(reports["seals"][0]["timestamp"].GetString());
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, zv::Lib::getTimestampInMillis());
    screenshot("login-hard-seal");
    expectNotLogged(sid);
}

// Facebook is asked for by an event and e-mail by a transition. Both taps count, so on this prompt
// the first choice does not switch the other off.
TEST_F(LoginHardScreenTest, TheSignUpButtonsLeadToFacebookAndToTheEmailStep) {
    tap(prompts_test::centreOf(hardView().getFacebookButton()->getButton()));
    tap(prompts_test::centreOf(hardView().getEmailButton()->getButton()));
    EXPECT_EQ(named(), std::vector<std::string>{"facebook.login"});
    EXPECT_EQ(transitions(), std::vector<std::string>{"SignUpScreenState"});
}

TEST_F(LoginHardScreenTest, AFailedFacebookLogInEnablesTheSignUpButtonsOnceBuilt) {
    // The failure can arrive while the prompt has no widgets, and the handler has to cope with
    // that before the real case is tried.
    hide(hardView());
    publish("facebook.end.login.failed");  // nothing to enable yet
    showHard();
    // Both buttons are switched off by hand so that the second event has something to undo.
    hard().setEnabled(false);
    EXPECT_FALSE(hardView().getFacebookButton()->isEnabled());
    EXPECT_FALSE(hardView().getEmailButton()->isEnabled());
    publish("facebook.end.login.failed");
    EXPECT_TRUE(hardView().getFacebookButton()->isEnabled());
    EXPECT_TRUE(hardView().getEmailButton()->isEnabled());
}

TEST_F(LoginHardScreenTest, ATapOnTheSealIsSwallowedAndOthersPassOn) {
    transitionEnded("QSResultScreenState", Hard::kState);
    // Two seconds outlast the 1.5 second rise, so the seal is at rest when its centre is worked
    // out for the tap.
    advance(2);
    // A listener under every widget counts what reaches it.
    int below = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Returning false leaves the touch unclaimed, so the listener counts without changing how
    // touches are handled.
    listener->onTouchBegan = [&below](engine::Touch*, engine::Event*) {
        ++below;
        return false;
    };
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
    int sealTaps = 0;
    hard().setAwkwardSealListener([&sealTaps](void*) { ++sealTaps; });
    tap(prompts_test::centreOf(hardView().getSealSprite()));
    EXPECT_EQ(sealTaps, 1);
    EXPECT_EQ(below, 0);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // A point near the left edge, away from the seal, reaches the listener below. This proves that
    // the earlier zero was the seal's doing and not a deaf counter.
    tap(engine::Vec2(0.05f * visible.width, 0.5f * visible.height));
    EXPECT_EQ(sealTaps, 1);
    EXPECT_EQ(below, 1);
    // The listener refers to a local variable of this test, so it has to go before the test
    // returns.
    dispatcher->removeEventListener(listener);
    EXPECT_TRUE(named().empty());
    EXPECT_TRUE(transitions().empty());
}

TEST_F(LoginHardScreenTest, TheMorphFromTheResultScreenEndsAtOnce) {
    int done = 0;
    hardView().transformFromResultScreenToNextActionScreenLoginHard([&done](void* argument) {
        EXPECT_EQ(argument, nullptr);
        ++done;
    });
    // No frame is stepped between the call and this check, so the callback must run inside the
    // call itself.
    EXPECT_EQ(done, 1);
}

}  // namespace
