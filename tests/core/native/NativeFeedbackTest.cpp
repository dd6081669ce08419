/*
 * Runs the native ends of the feedback dialog, the clipboard and the icon badge against a fake
 * Java side. For feedback, a test stores a callback by opening the dialog, then plays Java's part
 * by calling platform::feedbackDidDismiss, which reaches that callback through the handler the
 * fixture installed. The stored callback and the handler table are shared by the whole process, so
 * the fixture sets them up and clears them around each test. The clipboard and badge tests keep no
 * such state and look only at the returned code or the calls made.
 */
#include "core/native/NativeClipboard.h"
#include "core/native/NativeFeedback.h"
#include "core/native/OSNotifications.h"

#include "platform/JavaCallbacks.h"
#include "platform/JavaClasses.h"
#include "support/FakeJava.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::JavaValue;
using testing_support::FakeJava;
using zv::NativeClipboard;
using zv::NativeFeedback;

class NativeFeedbackTest : public ::testing::Test {
protected:
    // The destructor clears the handlers, so each test has to install its own before it can
    // deliver a dismissal.
    NativeFeedbackTest() { NativeFeedback::installJavaCallback(); }
    ~NativeFeedbackTest() override {
        // The stored callback outlives the test; it refers to the test's locals.
        NativeFeedback::showFeedbackDialog(nullptr);
        platform::clearJavaCallbackHandlers();
    }

    // Gives the fake a dialog method to call. The string it returns is not the feedback: the text
    // comes later, as the third argument of the dismissal.
    void answerDialog() {
        java.answer(platform::java::kFeedbackDialogClass, "showNativeFeedback", "()Ljava/lang/String;",
                    JavaValue::string("ignored"));
    }
    FakeJava java;
};

TEST_F(NativeFeedbackTest, TheResultTextReachesTheCallback) {
    answerDialog();
    std::vector<std::string> texts;
    NativeFeedback::showFeedbackDialog([&](std::string text) { texts.push_back(text); });
    EXPECT_EQ(java.count("showNativeFeedback"), 1u);
    platform::feedbackDidDismiss(JavaValue::string("unused"), 4, JavaValue::string("Great game"));
    EXPECT_EQ(texts, std::vector<std::string>{"Great game"});
}

TEST_F(NativeFeedbackTest, ASecondDialogTakesOverTheCallback) {
    answerDialog();
    std::vector<std::string> older;
    std::vector<std::string> newer;
    NativeFeedback::showFeedbackDialog([&](std::string text) { older.push_back(text); });
    NativeFeedback::showFeedbackDialog([&](std::string text) { newer.push_back(text); });
    // The first result does not use up the callback, so both texts land in the newer list.
    platform::feedbackDidDismiss(JavaValue::string(""), 0, JavaValue::string("first"));
    platform::feedbackDidDismiss(JavaValue::string(""), 0, JavaValue::string("second"));
    EXPECT_TRUE(older.empty());
    EXPECT_EQ(newer, (std::vector<std::string>{"first", "second"}));
}

TEST_F(NativeFeedbackTest, WithoutTheJavaPartTheCallbackIsStillKept) {
    std::vector<std::string> texts;
    NativeFeedback::showFeedbackDialog([&](std::string text) { texts.push_back(text); });
    platform::feedbackDidDismiss(JavaValue::string(""), 0, JavaValue::string("late"));
    EXPECT_EQ(texts, std::vector<std::string>{"late"});
}

TEST_F(NativeFeedbackTest, AResultWithNoCallbackIsLoggedAndIgnored) {
    testing_support::LogCapture log;
    NativeFeedback::showFeedbackDialog(nullptr);
    // Calls the native function directly with plain strings, so the Java handler plays no part
    // here.
    NativeFeedback::feedbackDidDismiss("", 0, "text");
    EXPECT_TRUE(log.contains("a result arrived with no dialog opened"));
}

TEST(NativeClipboardTest, ResultCodes) {
    const std::string& clipboard = platform::java::kClipboardClass;
    // Takes a string and returns a boolean; true becomes code 0 and false becomes 4096.
    const char* const signature = "(Ljava/lang/String;)Z";
    {
        // No FakeJava exists in this block, which gives 2. The later blocks each make one that
        // ends with the block.
        EXPECT_EQ(NativeClipboard::copyToClipboard("support@example.com"), 2);
    }
    {
        FakeJava java;
        // Answers a different method of the class, so copyToClipboard itself is not found and the
        // code is 4.
        java.answer(clipboard, "somethingElse", "()V");
        EXPECT_EQ(NativeClipboard::copyToClipboard("support@example.com"), 4);
    }
    {
        FakeJava java;
        java.answer(clipboard, "copyToClipboard", signature, JavaValue::boolean(true));
        EXPECT_EQ(NativeClipboard::copyToClipboard("support@example.com"), 0);
        const auto calls = java.calls("copyToClipboard");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args, std::vector<JavaValue>{JavaValue::string("support@example.com")});
    }
    {
        FakeJava java;
        java.answer(clipboard, "copyToClipboard", signature, JavaValue::boolean(false));
        EXPECT_EQ(NativeClipboard::copyToClipboard("x"), 4096);
    }
    {
        FakeJava java;
        java.raise(clipboard, "copyToClipboard", signature);
        EXPECT_EQ(NativeClipboard::copyToClipboard("x"), 8192);
    }
}

TEST(OSNotificationsTest, BadgeNumberIsAcceptedAndIgnored) {
    FakeJava java;
    zv::OSNotifications::setIconBadgeNumber(12);
    EXPECT_TRUE(java.calls().empty());
}

}  // namespace
