/*
 * Checks the ordered record that zv::DeviceInfo::collect puts together from the shared zv::Config,
 * the Java side, the director's view and the time zone, and its JSON form. The fixture gives each
 * of these sources a known value except Java, which a test fakes when it needs it. All of this is
 * state of the whole process, so TearDown restores or clears it.
 */
#include "core/native/AppInfo.h"
#include "core/config/Config.h"
#include "core/config/DeviceInfo.h"
#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/base/AutoreleasePool.h"
#include "support/FakeJava.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

using testing_support::FakeJava;

class DeviceInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) savedTz = tz;
        // In this notation the sign is reversed: -3 after the name means three hours ahead of UTC,
        // hence "3" in the record. The tzset call makes the C library take over the changed
        // variable.
        setenv("TZ", "<+03>-3", 1);
        tzset();
        // The host's view; nothing hands the size to the device information.
        engine::Director::getInstance()->setOpenGLView(
            engine::GLView::createWithRect("test", engine::Rect(0, 0, 1080, 1920)));
        zv::Config::getInstance()->setDeviceType("iphone6plus");
    }
    void TearDown() override {
        if (savedTz.empty()) unsetenv("TZ");
        else setenv("TZ", savedTz.c_str(), 1);
        tzset();
        engine::Director::getInstance()->setOpenGLView(nullptr);
        engine::AutoreleasePool::getInstance().clear();
        zv::Config::getInstance()->setDeviceType("");
    }
    std::string savedTz;
};

TEST_F(DeviceInfoTest, CollectsTheRecordInOrder) {
    FakeJava java;
    // The answers are, in order, the app version, the OS version, the device model and the device
    // id. The quotes in the model exercise the escaping in toJson.
    java.answerAppInfo("2.4.1", "13", "Pixel \"7\"", "abc123");
    const zv::DeviceInfo record = zv::DeviceInfo::collect();
    EXPECT_EQ(record.members(), (std::vector<zv::DeviceInfo::Member>{
                                    {"deviceType", "iphone6plus"},
                                    {"appVersion", "2.4.1"},
                                    {"deviceId", "abc123"},
                                    {"deviceRealType", "Pixel \"7\""},
                                    {"OS", "android"},
                                    {"OSVersion", "13"},
                                    {"screenResolution", "1080x1920"},
                                    {"timeZone", "3"},
                                    {"buildType", "release"},
                                }));
    EXPECT_EQ(record.toJson(),
              "{\"deviceType\":\"iphone6plus\",\"appVersion\":\"2.4.1\",\"deviceId\":\"abc123\","
              "\"deviceRealType\":\"Pixel \\\"7\\\"\",\"OS\":\"android\",\"OSVersion\":\"13\","
              "\"screenResolution\":\"1080x1920\",\"timeZone\":\"3\",\"buildType\":\"release\"}");
}

TEST_F(DeviceInfoTest, WithoutTheJavaPartTheFallbacksTravelInTheRecord) {
    const zv::DeviceInfo record = zv::DeviceInfo::collect();
    // The failure text takes the place of the value, not an empty string. OS stays "android"
    // because it does not come from Java.
    for (const char* key : {"appVersion", "deviceId", "deviceRealType", "OSVersion"})
        EXPECT_EQ(record.get(key), "not found: com/zevolant/game/AppInfo") << key;
    EXPECT_EQ(record.get("OS"), "android");
}

TEST(DeviceInfoRecordTest, SetKeepsThePlaceOfAnExistingMember) {
    zv::DeviceInfo record;
    record.set("a", "1");
    record.set("b", "2");
    // Setting "a" again replaces its value where it stands; moving it to the end would change the
    // order of the members.
    record.set("a", "3");
    EXPECT_EQ(record.members(), (std::vector<zv::DeviceInfo::Member>{{"a", "3"}, {"b", "2"}}));
    EXPECT_TRUE(record.has("b"));
    EXPECT_EQ(record.get("missing"), "");
    EXPECT_EQ(zv::DeviceInfo().toJson(), "{}");
}

}  // namespace
