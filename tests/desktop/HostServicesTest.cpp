/*
 * Checks how the desktop host gathers its settings and how long its platform services stay
 * installed. Settings are read from a JSON file and joined with what the command line gave, then
 * passed to a HostServices object. That object installs the purchase and Facebook services while
 * it lives, and holds the launch data back until a frame runs.
 */
#include "desktop/HostServices.h"

#include "platform/JavaCallbacks.h"
#include "platform/facebook/FacebookService.h"
#include "platform/purchases/PurchaseService.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class HostServicesTest : public testing_support::EngineFixture {
protected:
    // The second test registers a handler that refers to its local vector. Clearing the handlers
    // here keeps that reference from being called after the vector is gone.
    ~HostServicesTest() override { platform::clearJavaCallbackHandlers(); }
};

TEST_F(HostServicesTest, SettingsComeFromTheFileAndTheCommandLine) {
    std::ofstream(writablePath() + "settings.json") << R"({"alertAnswer": "open", "pushToken": "t-1"})";
    host::HostOptions options;
    options.desktopSettingsFile = writablePath() + "settings.json";
    options.referrers = {{"utm_source", "mail"}};
    options.openNotificationData = "{}";
    platform::DesktopSettings settings;
    std::string error;
    ASSERT_TRUE(desktop::HostServices::settingsFor(options, settings, error)) << error;
    EXPECT_EQ(settings.dialogs.alertAnswer, platform::DesktopDialogs::AlertAnswer::Open);
    EXPECT_EQ(settings.push.pushToken, "t-1");
    EXPECT_EQ(settings.push.referrers, options.referrers);
    EXPECT_EQ(settings.push.openAppNotificationData, std::optional<std::string>("{}"));

    // The same settings object is used again, so only the return value and the file name in the
    // error tell that this load failed.
    options.desktopSettingsFile = writablePath() + "missing.json";
    EXPECT_FALSE(desktop::HostServices::settingsFor(options, settings, error));
    EXPECT_NE(error.find("missing.json"), std::string::npos);
}

TEST_F(HostServicesTest, InstallsTheDesktopPlugInsForItsLifeAndHandsOverTheLaunchDataAtTheFirstFrame) {
    std::vector<std::string> referrers;
    platform::setReferrerHandler([&](const std::string& key, const std::string& text) { referrers.push_back(key + "=" + text); });
    platform::DesktopSettings settings;
    settings.push.referrers = {{"utm_source", "mail"}};
    {
        // The inner block ends the object's life before the test does, so the null checks after it
        // see the effect of its destructor.
        desktop::HostServices services(1080, 1920, writablePath() + "host", settings);
        EXPECT_NE(platform::PurchaseService::installed(), nullptr);
        EXPECT_NE(platform::FacebookService::installed(), nullptr);
        EXPECT_TRUE(referrers.empty());
        // One frame is enough to deliver the referrer. The empty list just before shows that the
        // constructor alone doesn't.
        step();
        EXPECT_EQ(referrers, std::vector<std::string>{"utm_source=mail"});
    }
    EXPECT_EQ(platform::PurchaseService::installed(), nullptr);
    EXPECT_EQ(platform::FacebookService::installed(), nullptr);
}

}  // namespace
