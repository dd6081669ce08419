/*
 * Checks the functions through which calls from Java reach native code, and the handlers they are
 * passed on to. A callback takes JavaValue arguments, and its handler gets them as std::string and
 * int, directly on the calling thread. With no handler set, the call is dropped and a log line
 * names the callback. Handlers are state shared between tests, so the fixture clears them after
 * each one.
 */
#include "platform/JavaCallbacks.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using platform::JavaValue;
using testing_support::LogCapture;

class JavaCallbacksTest : public ::testing::Test {
protected:
    // The handlers capture locals of the test body by reference. Left installed, they would let a
    // later test call into variables that no longer exist.
    void TearDown() override { platform::clearJavaCallbackHandlers(); }
};

TEST_F(JavaCallbacksTest, CallbacksWithoutHandlerAreLoggedAndDroppedWithoutTheirValues) {
    LogCapture log;
    platform::alertDidDismiss(JavaValue::string("alert-1"), -1);
    platform::feedbackDidDismiss(JavaValue::string("a"), 3, JavaValue::string("feedback text"));
    platform::sendReferrer(JavaValue::string("key"), JavaValue::string("utm_source=mail"));
    platform::sendDeviceToken(JavaValue::string("push-token-value"));
    platform::setOpenAppNotificationData(JavaValue::string("{\"msgType\":\"results\"}"));

    for (const char* name : {"alertDidDismiss", "feedbackDidDismiss", "sendReferrer", "sendDeviceToken",
                             "setOpenAppNotificationData"})
        EXPECT_TRUE(log.contains(std::string(name) + " arrived with no handler")) << name;
    // The log line names the callback but not its arguments, since a token or a referrer text may
    // be private.
    EXPECT_FALSE(log.contains("push-token-value"));
    EXPECT_FALSE(log.contains("utm_source"));
}

TEST_F(JavaCallbacksTest, HandlersReceiveTheConvertedStrings) {
    // One list serves all five handlers, so the comparison at the end also checks the order in
    // which the calls arrived.
    std::vector<std::string> seen;
    platform::setAlertDidDismissHandler([&](const std::string& id, int code) {
        seen.push_back("alert " + id + " " + std::to_string(code));
    });
    platform::setFeedbackDidDismissHandler([&](const std::string& first, int number, const std::string& text) {
        seen.push_back("feedback " + first + " " + std::to_string(number) + " " + text);
    });
    platform::setReferrerHandler([&](const std::string& key, const std::string& text) {
        seen.push_back("referrer " + key + " " + text);
    });
    platform::setDeviceTokenHandler([&](const std::string& token) { seen.push_back("token " + token); });
    platform::setOpenAppNotificationDataHandler([&](const std::string& payload) {
        seen.push_back("notification " + payload);
    });

    platform::alertDidDismiss(JavaValue::string("7"), -2);
    // The dialog callbacks read up to the first zero byte.
    platform::feedbackDidDismiss(JavaValue::string("first"), 4, JavaValue::string(std::string("good\0tail", 9)));
    platform::sendReferrer(JavaValue::string("install"), JavaValue::string("utm=x"));
    // A null Java string reaches the handler as an empty one, so the entry is "token " with
    // nothing after the space.
    platform::sendDeviceToken(JavaValue::null());
    platform::setOpenAppNotificationData(JavaValue::string("{\"msgType\":\"levelup\"}"));

    // The feedback text was nine bytes with a zero after the fourth, so just "good" is left of it.
    EXPECT_EQ(seen, (std::vector<std::string>{"alert 7 -2", "feedback first 4 good", "referrer install utm=x",
                                              "token ", "notification {\"msgType\":\"levelup\"}"}));
}

TEST_F(JavaCallbacksTest, CallbackOnAnotherThreadRunsTheHandlerOnThatThread) {
    std::thread::id handlerThread;
    std::string token;
    platform::setDeviceTokenHandler([&](const std::string& value) {
        handlerThread = std::this_thread::get_id();
        token = value;
    });
    std::thread java([] { platform::sendDeviceToken(JavaValue::string("abc")); });
    // The id has to be read before join, because a joined std::thread no longer has one.
    const std::thread::id javaThread = java.get_id();
    // After join the handler's writes are visible here, so handlerThread and token need no lock.
    java.join();
    EXPECT_EQ(handlerThread, javaThread);
    EXPECT_EQ(token, "abc");
}

TEST_F(JavaCallbacksTest, HandlerCanBeReplacedOrClearedWhileCallbacksArrive) {
    std::atomic<int> first{0}, second{0};
    platform::setReferrerHandler([&](const std::string&, const std::string&) { ++first; });
    std::thread java([] {
        for (int i = 0; i < 200; ++i) platform::sendReferrer(JavaValue::string("k"), JavaValue::string("v"));
    });
    // How the 200 calls split between the two counters depends on timing. The sum is fixed,
    // because every call must find either the old or the new handler, with no gap during the swap.
    platform::setReferrerHandler([&](const std::string&, const std::string&) { ++second; });
    java.join();
    EXPECT_EQ(first + second, 200);

    LogCapture log;
    // Installing nullptr removes the handler, so the next call leaves the sum at 200 and is logged
    // instead.
    platform::setReferrerHandler(nullptr);
    platform::sendReferrer(JavaValue::string("k"), JavaValue::string("v"));
    EXPECT_EQ(first + second, 200);
    EXPECT_TRUE(log.contains("sendReferrer arrived with no handler"));
}

TEST_F(JavaCallbacksTest, HandlerMayInstallHandlers) {
    int calls = 0;
    platform::setDeviceTokenHandler([&](const std::string&) {
        ++calls;
        // The handler removes itself while it runs. That needs the callback to hold no plain mutex
        // that the setter also takes, and to keep the running function alive until it returns.
        platform::setDeviceTokenHandler(nullptr);
    });
    platform::sendDeviceToken(JavaValue::string("one"));
    LogCapture log;
    platform::sendDeviceToken(JavaValue::string("two"));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.contains("sendDeviceToken arrived with no handler"));
}

}  // namespace
