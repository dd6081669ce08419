/*
 * Checks device information at two levels: getters that ask a Java class for strings, and AppInfo,
 * which turns the engine view's frame into a resolution text and the local time zone into whole
 * hours. A getter that gets no answer returns a "not found: ..." text with the class path, while
 * the OS name is fixed. The resolution tests set a view on the fixture's director, and the zone
 * tests change the process-wide TZ variable, which their fixture restores.
 */
#include "core/native/AppInfo.h"
#include "core/native/AppInfoPlatformDependent.h"
#include "platform/JavaClasses.h"
#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "support/EngineFixture.h"
#include "support/FakeJava.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

namespace {

using platform::JavaValue;
using testing_support::FakeJava;
using testing_support::LogCapture;

// No fake Java part exists in this test, so even the class lookup fails. The OS name does not rely
// on Java and stays the same.
TEST(AppInfoPlatformDependentTest, WithoutTheJavaClassEveryGetterFallsBack) {
    LogCapture log;
    const std::string fallback = "not found: com/zevolant/game/AppInfo";
    EXPECT_EQ(AppInfoPlatformDependent::getAppVersion(), fallback);
    EXPECT_EQ(AppInfoPlatformDependent::getOSVersion(), fallback);
    EXPECT_EQ(AppInfoPlatformDependent::getDeviceRealType(), fallback);
    EXPECT_EQ(AppInfoPlatformDependent::getDeviceID(), fallback);
    EXPECT_EQ(AppInfoPlatformDependent::getOS(), "android");
    EXPECT_TRUE(log.contains("class not found: com/zevolant/game/AppInfo"));
}

TEST(AppInfoPlatformDependentTest, AnswersComeFromTheJavaPart) {
    FakeJava java;
    java.answerAppInfo("2.4.1", "13", "Pixel 7", "abc123");
    // The Java part offers another name on purpose: the expected "android" below shows that its
    // answer is not used.
    java.answer(platform::java::kAppInfoClass, "getOS", "()Ljava/lang/String;", JavaValue::string("linux"));
    EXPECT_EQ(AppInfoPlatformDependent::getAppVersion(), "2.4.1");
    EXPECT_EQ(AppInfoPlatformDependent::getOSVersion(), "13");
    EXPECT_EQ(AppInfoPlatformDependent::getDeviceRealType(), "Pixel 7");
    EXPECT_EQ(AppInfoPlatformDependent::getDeviceID(), "abc123");
    EXPECT_EQ(AppInfoPlatformDependent::getOS(), "android");
    for (const auto& call : java.calls()) {
        EXPECT_EQ(call.signature, "()Ljava/lang/String;");
        EXPECT_TRUE(call.args.empty());
    }
}

TEST(AppInfoPlatformDependentTest, MissingMethodOrRaisedExceptionFallsBack) {
    FakeJava java;
    java.answerAppInfo("2.4.1", "13", "Pixel 7", "abc123");
    java.remove(platform::java::kAppInfoClass, "getDeviceID", "()Ljava/lang/String;");
    java.raise(platform::java::kAppInfoClass, "getOSVersion", "()Ljava/lang/String;");
    EXPECT_EQ(AppInfoPlatformDependent::getDeviceID(), "not found: com/zevolant/game/AppInfo");
    EXPECT_EQ(AppInfoPlatformDependent::getOSVersion(), "not found: com/zevolant/game/AppInfo");
    // This getter is asked after the raised exception, so it also shows that one failed call does
    // not spoil the next.
    EXPECT_EQ(AppInfoPlatformDependent::getAppVersion(), "2.4.1");
}

TEST(AppInfoTest, ScreenResolutionCutsEachSideTowardZero) {
    struct Case {
        float width, height;
        const char* expected;
    };
    // Sides are cut, not rounded: 1079.7 gives 1079. A side of -0.5 becomes 0 without a minus
    // sign, and 3e10 does not fit a 32-bit int, where a plain conversion would be undefined, so it
    // is expected as 0.
    const Case cases[] = {
        {1080.0f, 1920.0f, "1080x1920"},
        {1079.7f, 1919.2f, "1079x1919"},
        {0.0f, 0.0f, "0x0"},
        {-0.5f, 3e10f, "0x0"},
    };
    for (const Case& c : cases) EXPECT_EQ(zv::AppInfo::resolutionText(c.width, c.height), c.expected);
}

// The engine's GL view as a host makes it, and nothing else: no size is
// handed to the device information.
class AppInfoScreenTest : public testing_support::EngineFixture {};

TEST_F(AppInfoScreenTest, ScreenResolutionIsTheFrameOfTheEnginesView) {
    zv::AppInfo* info = zv::AppInfo::getInstance();
    log().clear();
    // Without a view there is no frame to read, so the answer is "0x0" plus a log line instead of
    // a crash. The log was cleared first, so the line must come from this query.
    EXPECT_EQ(info->getScreenResolution(), "0x0");
    EXPECT_TRUE(log().contains("no GL view"));

    engine::GLView* view = engine::GLView::createWithRect("test", engine::Rect(0, 0, 1080, 1920));
    director().setOpenGLView(view);
    EXPECT_EQ(info->getScreenResolution(), "1080x1920");
    // The frame in pixels, not the design resolution.
    view->setDesignResolutionSize(640, 960, engine::ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(info->getScreenResolution(), "1080x1920");
    // The frame changes on the same view, so the answer must be read afresh on each call and not
    // kept from the first one.
    view->setFrameSize(1079.7f, 1919.2f);
    EXPECT_EQ(info->getScreenResolution(), "1079x1919");
    director().setOpenGLView(nullptr);
}

// Sets TZ for one test and puts the previous value back.
class TimeZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied, because the pointer from getenv may become invalid once setenv
        // changes the variable.
        if (const char* tz = std::getenv("TZ")) saved = tz;
    }
    void TearDown() override {
        // An unset TZ is not the same as an empty one, so the optional keeps the two apart and the
        // variable is removed again if it was not there.
        if (saved) {
            setenv("TZ", saved->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // The C library keeps its own zone data, so it is told to read the restored variable
        // again.
        tzset();
    }
    void useZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    std::optional<std::string> saved;
};

TEST_F(TimeZoneTest, OffsetOfLocalTimeInWholeHoursTowardZero) {
    struct Case {
        const char* zone;
        int expected;
    };
    // POSIX zones: the offset is written west-positive.
    const Case cases[] = {
        {"UTC0", 0},
        {"<+0530>-5:30", 5},
        {"<-0330>3:30", -3},
        {"<-0045>0:45", 0},
        {"<+0045>-0:45", 0},
        {"<+09>-9", 9},
        {"<-10>10", -10},
        {"<+1345>-13:45", 13},
    };
    for (const Case& c : cases) {
        useZone(c.zone);
        EXPECT_EQ(zv::AppInfo::getInstance()->getTimezone(), c.expected) << c.zone;
    }
}

TEST_F(TimeZoneTest, SummerTimeCountsAtTheMomentAsked) {
    // The zone is one hour ahead of UTC, and two from the last Sunday of March to the last Sunday
    // of October. The offset must therefore follow the moment passed in, not today's date.
    useZone("CET-1CEST,M3.5.0,M10.5.0/3");
    const std::time_t winter = 1578000000;  // 2020-01-02
    const std::time_t summer = 1594000000;  // 2020-07-06
    EXPECT_EQ(zv::AppInfo::timezoneAt(winter), 1);
    EXPECT_EQ(zv::AppInfo::timezoneAt(summer), 2);
}

}  // namespace
