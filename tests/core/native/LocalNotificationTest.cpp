/*
 * Checks that local notifications are passed on to the activity's Java methods, that a missing
 * Java class leads to a log line only, and that the permission and window queries give fixed
 * answers. It also checks that the text of a remote notification is scrubbed before it is logged.
 */
#include "core/log/CrashlyticsManager.h"
#include "core/native/LocalNotification.h"
#include "support/FakeJava.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using platform::JavaValue;
using testing_support::FakeJava;
using testing_support::LogCapture;

TEST(LocalNotificationTest, CallsReachTheActivityWithTheirArguments) {
    FakeJava java;
    java.answerActivity();
    zv::LocalNotification::cancelAllNotification();
    zv::LocalNotification::show("Your friend is waiting", 3, 60);
    zv::LocalNotification::cancel(3);

    const auto calls = java.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].method, "cancelAllNotification");
    EXPECT_EQ(calls[1].method, "showLocalNotification");
    EXPECT_EQ(calls[1].signature, "(Ljava/lang/String;II)V");
    // The text comes first, then two integers. The 3 is the number that cancel sends as its only
    // argument, so both calls mean the same notification.
    EXPECT_EQ(calls[1].args, (std::vector<JavaValue>{JavaValue::string("Your friend is waiting"),
                                                     JavaValue::integer(3), JavaValue::integer(60)}));
    EXPECT_EQ(calls[2].method, "cancelLocalNotification");
    EXPECT_EQ(calls[2].args, std::vector<JavaValue>{JavaValue::integer(3)});
}

TEST(LocalNotificationTest, WithoutTheJavaPartNothingHappens) {
    LogCapture log;
    zv::LocalNotification::cancelAllNotification();
    zv::LocalNotification::show("text", 1, 2);
    EXPECT_TRUE(log.contains("class not found: com/zevolant/game/AppActivity"));
}

TEST(LocalNotificationTest, FixedAnswersOnThisPlatform) {
    zv::LocalNotification::requestPermission();
    // The stored time has no effect on the answers below: the window may not be shown and counts
    // as already shown.
    zv::LocalNotification::setLastTimeNotificationWindowShowed(12345);
    EXPECT_TRUE(zv::LocalNotification::isNotificationEnable());
    EXPECT_FALSE(zv::LocalNotification::canShowNotificationWindow());
    EXPECT_TRUE(zv::LocalNotification::isNotificationWindowShowed());
}

TEST(LocalNotificationTest, RemoteNotificationIsLoggedWithoutItsSecrets) {
    LogCapture log;
    zv::LocalNotification::recieveRemoteNotification("{\"msgType\":\"results\",\"token\":\"t-123\"}");
    // The whole list of lines is compared, so an extra line with the raw token would fail the test
    // too.
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"recieveRemoteNotification: {\"msgType\":\"results\",\"token\":\"***\"}"});
}

}  // namespace
