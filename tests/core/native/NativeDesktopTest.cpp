/*
 * Runs the game's alerts, feedback dialog and clipboard against the desktop Java part instead of a
 * fake, from the game's call through the configured answer and back to the callback. The fixture
 * creates no Java part itself, so a test calls start before it uses a dialog, and a further start
 * replaces the part. Alerts and feedback need frames to complete, while a copy returns its result
 * at once.
 */
#include "core/native/NativeAlert.h"
#include "core/native/NativeClipboard.h"
#include "core/native/NativeFeedback.h"

#include "engine/scene/Scene.h"
#include "platform/JavaCallbacks.h"
#include "platform/desktop/DesktopJavaPart.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::DesktopDialogs;
using platform::DesktopJavaPart;
using zv::NativeAlert;

// The game's native dialogs and clipboard against the desktop Java part,
// with no fallback in between.
class NativeDesktopTest : public testing_support::EngineFixture {
protected:
    NativeDesktopTest() {
        scene()->addChild(zv::AppScreenCtrl::getInstance()->get());
        NativeAlert::installJavaCallback();
        NativeFeedback::installJavaCallback();
    }
    ~NativeDesktopTest() override {
        // The Java part goes first, so it can send no answer while the handlers and the controller
        // are being taken down.
        java.reset();
        // An empty callback is handed over in place of the test's own, which may hold references
        // to locals that no longer exist.
        zv::NativeFeedback::showFeedbackDialog(nullptr);
        platform::clearJavaCallbackHandlers();
        zv::AppScreenCtrl::resetForTesting();
    }
    using NativeFeedback = zv::NativeFeedback;

    void start(DesktopDialogs::Settings settings) {
        // The old part is destroyed before the new one is built. Assigning alone would build the
        // new one first, and for a moment two parts would share the same folder.
        java.reset();
        DesktopJavaPart::Options options;
        options.folder = writablePath() + "java";
        options.dialogs = std::move(settings);
        java = std::make_unique<DesktopJavaPart>(std::move(options));
    }
    static bool locked() { return zv::AppScreenCtrl::getInstance()->get()->getLockScreen().isLocked(); }

    std::unique_ptr<DesktopJavaPart> java;
};

TEST_F(NativeDesktopTest, EachSettingAnswersAThreeButtonAlertWithItsButtonType) {
    using Answer = DesktopDialogs::AlertAnswer;
    const std::vector<std::pair<Answer, NativeAlert::ButtonType>> cases = {
        {Answer::Positive, NativeAlert::Positive},
        {Answer::Negative, NativeAlert::Negative},
        {Answer::Neutral, NativeAlert::Neutral},
    };
    for (const auto& [answer, expected] : cases) {
        DesktopDialogs::Settings settings;
        settings.alertAnswer = answer;
        start(settings);
        std::vector<std::pair<int, NativeAlert::ButtonType>> answers;
        NativeAlert::showWithCallback("Leave?", "The game is lost.", "Stay", "Leave", "Later", 42,
                                      [&answers](int tag, NativeAlert::ButtonType button) { answers.emplace_back(tag, button); });
        EXPECT_TRUE(locked());
        // Two frames take the request to Java; the others leave room for the answer to come back.
        frames(4);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].first, 42);
        EXPECT_EQ(answers[0].second, expected);
        EXPECT_FALSE(locked());
        // A failed call would unlock the screen too, so the log is checked to make sure that the
        // alert was really shown.
        EXPECT_FALSE(log().contains("could not be shown"));
    }
}

TEST_F(NativeDesktopTest, AnAlertLeftOpenKeepsTheScreenLockedUntilDismissed) {
    DesktopDialogs::Settings settings;
    // With this setting nobody presses a button, so the alert stays in the open list and the lock
    // stays on.
    settings.alertAnswer = DesktopDialogs::AlertAnswer::Open;
    start(settings);
    int answered = 0;
    NativeAlert::showWithCallback("Title", "Message", "No", "Yes", "", 1,
                                  [&answered](int, NativeAlert::ButtonType) { ++answered; });
    frames(4);
    EXPECT_TRUE(locked());
    ASSERT_EQ(java->dialogs().openAlerts().size(), 1u);
    EXPECT_EQ(java->dialogs().openAlerts()[0].negative, "No");
    EXPECT_EQ(java->dialogs().openAlerts()[0].positive, "Yes");
    NativeAlert::dismiss();
    // These frames give a wrongly sent answer time to arrive, so the zero below means that the
    // dismissal ran no callback.
    frames(2);
    EXPECT_FALSE(locked());
    EXPECT_TRUE(java->dialogs().openAlerts().empty());
    EXPECT_EQ(answered, 0);
}

TEST_F(NativeDesktopTest, AOneButtonAlertIsAnsweredAndUnlocks) {
    // The default settings answer the alert by themselves; were it left open, the screen would
    // still be locked after the frames.
    start({});
    NativeAlert::show("Error", "Cannot connect.", "OK");
    frames(4);
    EXPECT_FALSE(locked());
    EXPECT_TRUE(log().contains("nativeAlert alertDidDismiss NO CALLBACK"));
}

TEST_F(NativeDesktopTest, TheFeedbackTextReachesTheCallback) {
    DesktopDialogs::Settings settings;
    settings.feedbackText = "Love it";
    start(settings);
    std::vector<std::string> texts;
    NativeFeedback::showFeedbackDialog([&texts](std::string text) { texts.push_back(std::move(text)); });
    // The text does not arrive inside the call but one frame later, so a caller cannot count on it
    // right after showing the dialog.
    EXPECT_TRUE(texts.empty());
    step();
    EXPECT_EQ(texts, std::vector<std::string>{"Love it"});
}

TEST_F(NativeDesktopTest, ACopyReportsSuccessAndLandsOnTheClipboard) {
    start({});
    EXPECT_EQ(zv::NativeClipboard::copyToClipboard("support@zevolant.test"), zv::NativeClipboard::Copied);
    // The text is read back from the Java part itself, so the reported success is checked against
    // what was really stored.
    EXPECT_EQ(java->dialogs().clipboardText(), "support@zevolant.test");
}

}  // namespace
