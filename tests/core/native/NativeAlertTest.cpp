/*
 * Follows a native alert from request to answer. showWithCallback locks the screen at once and
 * reaches Java two frames later on the main thread; the id that Java returns leads back to the
 * callback and its tag when alertDidDismiss brings it with a button code. An answer unlocks the
 * screen and runs the callback. The fixture gives out predictable ids, puts the root screen into
 * the running scene and records answers, so the tests can also follow repeated answers, dismissals
 * and failed calls.
 */
#include "core/native/NativeAlert.h"

#include "engine/scene/Scene.h"
#include "platform/JavaCallbacks.h"
#include "platform/JavaClasses.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "support/EngineFixture.h"
#include "support/FakeJava.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using platform::JavaValue;
using testing_support::FakeJava;
using zv::NativeAlert;

constexpr const char* kShowSignature =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)"
    "Ljava/lang/String;";

struct Answer {
    int tag;
    NativeAlert::ButtonType button;
    bool operator==(const Answer& other) const { return tag == other.tag && button == other.button; }
};

// GoogleTest finds this printer by argument lookup, so it has to stay in the namespace of Answer.
// Without it a failed comparison would show the raw bytes.
void PrintTo(const Answer& answer, std::ostream* out) { *out << "{tag " << answer.tag << ", button " << answer.button << "}"; }

// A Java part whose alerts get the ids "<test>-1", "<test>-2", ... and the
// root screen in the running scene.
class NativeAlertTest : public testing_support::EngineFixture {
protected:
    NativeAlertTest() {
        scene()->addChild(zv::AppScreenCtrl::getInstance()->get());
        // Without this the answers given through alertDidDismiss would have no handler to reach.
        NativeAlert::installJavaCallback();
    }
    ~NativeAlertTest() override {
        // The handlers and the screen controller live beyond the fixture, so both are cleared for
        // the next test.
        platform::clearJavaCallbackHandlers();
        zv::AppScreenCtrl::resetForTesting();
    }

    static zv::LockScreenCtrl& lock() { return zv::AppScreenCtrl::getInstance()->get()->getLockScreen(); }
    static bool locked() { return lock().isLocked(); }

    // Ids are unique across the suite: the alert table lives for the process.
    void answerAlerts() {
        // The counter rises when Java is asked, not when the alert is requested. The first alert
        // delivered in a test therefore gets number 1, which playerAnswers relies on.
        java.handle(platform::java::kNativeAlertClass, "showNativeAlert", kShowSignature, [this](const platform::JavaArgs&) {
            return JavaValue::string(prefix() + std::to_string(++shown));
        });
        java.answer(platform::java::kNativeAlertClass, "dismissNativeAlert", "()V");
    }
    std::string prefix() const { return ::testing::UnitTest::GetInstance()->current_test_info()->name() + std::string("-"); }
    std::string alertId(int number) const { return prefix() + std::to_string(number); }

    // The answer through the exported native method, as the Java part gives it.
    void playerAnswers(int number, int buttonCode) {
        platform::alertDidDismiss(JavaValue::string(alertId(number)), buttonCode);
    }

    NativeAlert::AlertCallback recorder() {
        // The callback keeps a pointer to this fixture, so it must not run after the test. An
        // unanswered entry may stay in the table, and the unique ids keep a later test from
        // reaching it.
        return [this](int tag, NativeAlert::ButtonType button) { answers.push_back({tag, button}); };
    }

    FakeJava java;
    int shown = 0;
    std::vector<Answer> answers;
};

TEST_F(NativeAlertTest, ScreenLockedFromTheRequestAndJavaAskedOneFrameLaterOnTheMainThread) {
    answerAlerts();
    NativeAlert::showWithCallback("Title", "Message", "No", "Yes", "", 7, recorder());
    EXPECT_TRUE(locked());
    EXPECT_EQ(java.count("showNativeAlert"), 0u);

    // The request passes through two queued steps, so one frame is not enough: the count is still
    // 0 after the first and 1 after the second.
    step();
    EXPECT_EQ(java.count("showNativeAlert"), 0u) << "the first hop only queues the second";
    step();
    const auto calls = java.calls("showNativeAlert");
    ASSERT_EQ(calls.size(), 1u);
    // The button texts go in the order negative, positive, neutral, and a button that is not
    // wanted is sent as an empty string.
    EXPECT_EQ(calls[0].args, (std::vector<JavaValue>{JavaValue::string("Title"), JavaValue::string("Message"),
                                                     JavaValue::string("No"), JavaValue::string("Yes"),
                                                     JavaValue::string("")}));
    EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
    EXPECT_TRUE(locked());
    EXPECT_TRUE(answers.empty());

    advance(3.0);
    EXPECT_TRUE(locked()) << "the lock holds until the answer";
    // Code -1 is the positive button, here "Yes". The answer brings the tag 7 from the request,
    // not the alert's id.
    playerAnswers(1, -1);
    EXPECT_FALSE(locked());
    EXPECT_EQ(answers, (std::vector<Answer>{{7, NativeAlert::Positive}}));
    EXPECT_TRUE(log().contains("NativeAlert::showWithCallback 1"));
    EXPECT_TRUE(log().contains("NativeAlert::showWithCallback 2"));
    EXPECT_TRUE(log().contains("NativeAlert::alertDidDismiss 1"));
}

TEST_F(NativeAlertTest, EachOfThreeButtonsReportsItsTypeWithTheTag) {
    answerAlerts();
    struct Case {
        int buttonCode;  // the platform dialog's code of the button pressed
        NativeAlert::ButtonType expected;
    };
    // The dialog's codes and the enum use different numbers, so a code has to be mapped and not
    // cast: code -1 means Positive, whose value is 1, while the value -1 belongs to Negative.
    const Case cases[] = {{-2, NativeAlert::Negative}, {-1, NativeAlert::Positive}, {-3, NativeAlert::Neutral}};
    int number = 0;
    for (const Case& c : cases) {
        NativeAlert::showWithCallback("Pick", "One of three", "Left", "Middle", "Right", 40 + number, recorder());
        frames(2);
        // Alert ids count from 1 but tags start at 40, so the number goes up between the request
        // and the answer. The first round uses tag 40 with id 1, hence the 40 + number - 1 in the
        // check.
        ++number;
        playerAnswers(number, c.buttonCode);
        ASSERT_EQ(answers.size(), static_cast<size_t>(number));
        EXPECT_EQ(answers.back(), (Answer{40 + number - 1, c.expected})) << "button code " << c.buttonCode;
    }
    // These values are pinned because they are what code outside the enum sees when a button type
    // is used as an int.
    EXPECT_EQ(NativeAlert::Positive, 1);
    EXPECT_EQ(NativeAlert::Negative, -1);
    EXPECT_EQ(NativeAlert::Neutral, 0);
}

TEST_F(NativeAlertTest, OneButtonAlertOnlyUnlocksWhenAnswered) {
    answerAlerts();
    NativeAlert::show("Oops", "Something went wrong", "Ok");
    frames(2);
    const auto calls = java.calls("showNativeAlert");
    ASSERT_EQ(calls.size(), 1u);
    // A single button takes the first button place, the one that holds the negative text in the
    // longer form; the other two places stay empty.
    EXPECT_EQ(calls[0].args[2], JavaValue::string("Ok"));
    EXPECT_EQ(calls[0].args[3], JavaValue::string(""));
    EXPECT_EQ(calls[0].args[4], JavaValue::string(""));
    ASSERT_TRUE(locked());

    playerAnswers(1, -1);
    EXPECT_FALSE(locked());
    // This line is normal for show, which registers no callback. The unlock does not depend on
    // finding one.
    EXPECT_TRUE(log().contains("nativeAlert alertDidDismiss NO CALLBACK"));
    EXPECT_TRUE(answers.empty());
}

TEST_F(NativeAlertTest, UnknownOrRepeatedIdOnlyUnlocks) {
    answerAlerts();
    NativeAlert::showWithCallback("T", "M", "", "Ok", "", 3, recorder());
    frames(2);
    playerAnswers(1, -1);
    ASSERT_EQ(answers.size(), 1u);

    // The first answer used up the entry. Clearing the log and locking by hand make sure that the
    // unlock and the line below come from the repeated answer.
    log().clear();
    lock().setLocked(true);
    playerAnswers(1, -1);  // the same answer again
    EXPECT_FALSE(locked());
    EXPECT_TRUE(log().contains("nativeAlert alertDidDismiss NO CALLBACK"));

    lock().setLocked(true);
    // An id that was never given out must still unlock, or a stray answer could leave the player
    // with a locked screen.
    platform::alertDidDismiss(JavaValue::string("never-shown"), -2);
    EXPECT_FALSE(locked());
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(NativeAlertTest, DismissUnlocksAndRunsNoCallback) {
    answerAlerts();
    NativeAlert::showWithCallback("T", "M", "No", "Yes", "", 5, recorder());
    frames(2);
    ASSERT_TRUE(locked());
    // A dismissal is not an answer: it unlocks by itself and closes the alert on the Java side,
    // without waiting for a button code.
    NativeAlert::dismiss();
    EXPECT_FALSE(locked());
    EXPECT_EQ(java.count("dismissNativeAlert"), 1u);
    EXPECT_TRUE(answers.empty());
}

TEST_F(NativeAlertTest, DismissWithoutTheJavaMethodStillUnlocks) {
    NativeAlert::showWithCallback("T", "M", "No", "Yes", "", 5, recorder());
    // No frame has passed, so Java has not been asked yet. Dismissing then finds no Java method,
    // and the unlock must not depend on that call.
    lock().setLocked(true);
    NativeAlert::dismiss();
    EXPECT_FALSE(locked());
}

TEST_F(NativeAlertTest, WithoutTheJavaPartTheScreenIsUnlockedAndLogged) {
    NativeAlert::showWithCallback("T", "M", "No", "Yes", "", 9, recorder());
    EXPECT_TRUE(locked());
    // The lock is set before it is known whether the alert can be shown. When the Java call fails
    // no answer will ever come, so the failure path has to take the lock off itself.
    frames(2);
    EXPECT_FALSE(locked());
    EXPECT_TRUE(log().contains("the alert could not be shown"));
    EXPECT_TRUE(answers.empty());
}

TEST_F(NativeAlertTest, AFailingJavaCallUnlocksAndMakesNoEntry) {
    java.raise(platform::java::kNativeAlertClass, "showNativeAlert", kShowSignature);
    NativeAlert::showWithCallback("T", "M", "No", "Yes", "", 9, recorder());
    frames(2);
    // The count shows that the call did reach Java and failed there, unlike the case of a missing
    // method. No id comes back, so there is nothing to keep the callback under.
    EXPECT_EQ(java.count("showNativeAlert"), 1u);
    EXPECT_FALSE(locked());
    EXPECT_TRUE(log().contains("the alert could not be shown"));
}

TEST_F(NativeAlertTest, RequestFromAnotherThreadLocksThereAndAsksJavaOnTheMainThread) {
    answerAlerts();
    std::thread worker([this] { NativeAlert::showWithCallback("T", "M", "", "Ok", "", 1, recorder()); });
    // No frame runs before the join, so the lock seen below was set on the worker thread by the
    // request itself and not by a queued step.
    worker.join();
    EXPECT_TRUE(locked());
    frames(2);
    const auto calls = java.calls("showNativeAlert");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
}

TEST_F(NativeAlertTest, OverlappingAlertsShareOneLock) {
    answerAlerts();
    NativeAlert::showWithCallback("First", "M", "", "Ok", "", 1, recorder());
    NativeAlert::showWithCallback("Second", "M", "", "Ok", "", 2, recorder());
    frames(2);
    ASSERT_EQ(java.count("showNativeAlert"), 2u);
    // The second alert is answered first. That takes the lock off while the first is still open,
    // yet the first keeps its own entry, so its later answer still arrives with tag 1.
    playerAnswers(2, -1);
    EXPECT_FALSE(locked()) << "the lock is one flag, not a count";
    EXPECT_EQ(answers, (std::vector<Answer>{{2, NativeAlert::Positive}}));
    playerAnswers(1, -2);
    EXPECT_EQ(answers.back(), (Answer{1, NativeAlert::Negative}));
}

}  // namespace
