/*
 * Follows a dialog from the request to its answer, with a fake Java side in between. Showing a
 * message box locks the screen, and after some frames the alert's five texts are found at the Java
 * method, which returns an id. A dismissal carrying that id and a button code then unlocks the
 * screen and passes the tag and the button to the caller's callback. Feedback takes a shorter path
 * with neither id nor tag. The app screen, the callback handlers and the feedback callback are
 * shared between tests, so the fixture puts them back afterwards.
 */
#include "core/services/DialogsCtrl.h"

#include "core/native/NativeFeedback.h"
#include "platform/JavaCallbacks.h"
#include "platform/JavaClasses.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "support/EngineFixture.h"

#include "engine/scene/Scene.h"
#include "support/FakeJava.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using platform::JavaValue;
using zv::DialogsCtrl;
using zv::NativeAlert;

// Five strings go in and one comes out: the id by which a later dismissal names its alert.
constexpr const char* kShowSignature =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)"
    "Ljava/lang/String;";

// The Java part answers every alert with the id "<test>-<n>".
class DialogsCtrlTest : public testing_support::EngineFixture {
protected:
    DialogsCtrlTest() {
        // The lock screen that locked() reads belongs to this app screen, which is put into the
        // running scene here.
        scene()->addChild(zv::AppScreenCtrl::getInstance()->get());
        NativeAlert::installJavaCallback();
        zv::NativeFeedback::installJavaCallback();
        java.handle(platform::java::kNativeAlertClass, "showNativeAlert", kShowSignature,
                    [this](const platform::JavaArgs&) { return JavaValue::string(alertId(++shown)); });
        java.answer(platform::java::kFeedbackDialogClass, "showNativeFeedback", "()Ljava/lang/String;");
    }
    // The feedback callback is dropped because it captures a test's locals, and the app screen is
    // reset so that the next test does not inherit its lock.
    ~DialogsCtrlTest() override {
        zv::NativeFeedback::showFeedbackDialog(nullptr);
        platform::clearJavaCallbackHandlers();
        zv::AppScreenCtrl::resetForTesting();
    }

    // The second alert of a test named Sample has the id "Sample-2". With the test's name in it,
    // an id cannot match an alert from another test.
    std::string alertId(int number) const {
        return ::testing::UnitTest::GetInstance()->current_test_info()->name() + ("-" + std::to_string(number));
    }
    // The texts of the last alert shown: title, message, negative, positive, neutral.
    std::vector<std::string> lastAlert() const {
        const auto calls = java.calls("showNativeAlert");
        std::vector<std::string> texts;
        // With no alert shown the list stays empty, so a comparison fails plainly and back() is
        // not called on an empty vector.
        if (calls.empty()) return texts;
        for (const JavaValue& arg : calls.back().args) texts.push_back(arg.asString());
        return texts;
    }
    DialogsCtrl::AnswerCallback recorder() {
        return [this](int tag, NativeAlert::ButtonType button) { answers.emplace_back(tag, button); };
    }

    testing_support::FakeJava java;
    DialogsCtrl dialogs;
    static bool locked() { return zv::AppScreenCtrl::getInstance()->get()->getLockScreen().isLocked(); }

    int shown = 0;
    std::vector<std::pair<int, NativeAlert::ButtonType>> answers;
};

TEST_F(DialogsCtrlTest, MessageBoxTakesTheMessageFirstAndTheTitleSecond) {
    dialogs.showMessageBox("Check your e-mail", "Coming Soon!");
    EXPECT_TRUE(locked());
    // The lock is expected at once, but the alert is looked for only after two frames have run.
    frames(2);
    // The single "Ok" sits in the negative place, which is why the dismissal below uses -2 and not
    // -1.
    EXPECT_EQ(lastAlert(), (std::vector<std::string>{"Coming Soon!", "Check your e-mail", "Ok", "", ""}));
    platform::alertDidDismiss(JavaValue::string(alertId(1)), -2);
    EXPECT_FALSE(locked());
    EXPECT_TRUE(answers.empty());
}

TEST_F(DialogsCtrlTest, YesNoBoxReportsTheButtonWithTag404) {
    struct Case {
        int buttonCode;
        NativeAlert::ButtonType expected;
    };
    // These are Android's dialog button codes: -1 positive, -2 negative and, in a later test, -3
    // neutral.
    const Case cases[] = {{-1, NativeAlert::Positive}, {-2, NativeAlert::Negative}};
    int number = 0;
    for (const Case& c : cases) {
        dialogs.showMessageBoxYesNoWithCallback("Rate us", "Do you like the game?", "No, thanks", "Ok, sure",
                                                recorder());
        frames(2);
        EXPECT_EQ(lastAlert(),
                  (std::vector<std::string>{"Rate us", "Do you like the game?", "No, thanks", "Ok, sure", ""}));
        EXPECT_TRUE(locked());
        // The number rises in step with the fixture's count of shown alerts, so the second case
        // dismisses the id ending in "-2".
        platform::alertDidDismiss(JavaValue::string(alertId(++number)), c.buttonCode);
        EXPECT_FALSE(locked());
        ASSERT_EQ(answers.size(), static_cast<size_t>(number));
        EXPECT_EQ(answers.back(), std::make_pair(404, c.expected));
    }
}

TEST_F(DialogsCtrlTest, ShortFormHasOnePositiveOkButton) {
    dialogs.showMessageBoxWithCallback("Done", "Saved", recorder());
    frames(2);
    // Empty strings fill the places of the buttons this form does not have, as Java is always
    // given five texts.
    EXPECT_EQ(lastAlert(), (std::vector<std::string>{"Done", "Saved", "", "Ok", ""}));
    platform::alertDidDismiss(JavaValue::string(alertId(1)), -1);
    EXPECT_EQ(answers, (std::vector<std::pair<int, NativeAlert::ButtonType>>{{404, NativeAlert::Positive}}));
}

TEST_F(DialogsCtrlTest, FiveTextFormPassesEverythingUnchanged) {
    // The 0 before the callback is the tag. It comes back with the answer in place of the 404 of
    // the shorter forms.
    dialogs.showMessageBoxWithCallback("Password", "Recovery failed", "Register with Email", "Retry",
                                       "Login with FaceBook", 0, recorder());
    frames(2);
    EXPECT_EQ(lastAlert(), (std::vector<std::string>{"Password", "Recovery failed", "Register with Email", "Retry",
                                                     "Login with FaceBook"}));
    platform::alertDidDismiss(JavaValue::string(alertId(1)), -3);
    EXPECT_EQ(answers, (std::vector<std::pair<int, NativeAlert::ButtonType>>{{0, NativeAlert::Neutral}}));
}

TEST_F(DialogsCtrlTest, FeedbackCallbackGetsTheTextAsDelivered) {
    std::vector<std::string> texts;
    // The text arrives as an untyped pointer to a std::string. The cast has to name exactly that
    // type, and the lambda copies the text during the call.
    dialogs.showFeedbackDialog([&](void* text) { texts.push_back(*static_cast<std::string*>(text)); });
    EXPECT_EQ(java.count("showNativeFeedback"), 1u);
    // An empty text is delivered like any other, and the callback stays in place for the second
    // result.
    platform::feedbackDidDismiss(JavaValue::string("x"), 1, JavaValue::string(""));
    platform::feedbackDidDismiss(JavaValue::string("x"), 1, JavaValue::string("Nice quiz, more history please"));
    EXPECT_EQ(texts, (std::vector<std::string>{"", "Nice quiz, more history please"}));
}

}  // namespace
