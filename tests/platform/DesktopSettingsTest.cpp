/*
 * Checks how DesktopSettings is filled from JSON: which members are read, what stays when a member
 * is absent, and how refused input is reported. Most tests hand a string to parse; the last one
 * goes through load, which takes a path and puts that path into the error. Both return false on
 * refusal and describe the problem in the error string. The message texts are matched here, so
 * rewording one in the parser means changing these tests too.
 */
#include "platform/desktop/DesktopSettings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using platform::DesktopSettings;

TEST(DesktopSettingsTest, EveryMemberIsRead) {
    const char* const text = R"({
        "alertAnswer": "neutral",
        "feedbackText": "Nice",
        "pushToken": "token-1",
        "purchases": {"outcome": "deferred", "failureMessage": "No", "productListFailures": 3, "restored": ["a", "b"]},
        "facebook": {"login": "cancel", "loginFailureMessage": "Down", "accessToken": "fb-1",
                     "friends": [{"id": "7", "name": "Ann", "pictureUrl": "https://p/7.png"}, {"id": "8"}],
                     "inviteSucceeds": false, "inviteMessage": "closed"}
    })";
    DesktopSettings settings;
    std::string error;
    ASSERT_TRUE(DesktopSettings::parse(text, settings, error)) << error;
    EXPECT_EQ(settings.dialogs.alertAnswer, platform::DesktopDialogs::AlertAnswer::Neutral);
    EXPECT_EQ(settings.dialogs.feedbackText, std::optional<std::string>("Nice"));
    EXPECT_EQ(settings.push.pushToken, "token-1");
    EXPECT_EQ(settings.purchases.outcome, platform::DesktopPurchases::Outcome::Deferred);
    EXPECT_EQ(settings.purchases.failureMessage, "No");
    EXPECT_EQ(settings.purchases.productListFailures, 3);
    EXPECT_EQ(settings.purchases.restored, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(settings.facebook.login, platform::DesktopFacebook::LoginOutcome::Cancel);
    EXPECT_EQ(settings.facebook.loginFailureMessage, "Down");
    EXPECT_EQ(settings.facebook.accessToken, "fb-1");
    // The friend given only as id "8" comes out with an empty name and picture address, so an id
    // is enough for an entry, and the list keeps its order.
    EXPECT_EQ(settings.facebook.friends,
              (std::vector<platform::FacebookUser>{{"7", "Ann", "https://p/7.png"}, {"8", "", ""}}));
    EXPECT_FALSE(settings.facebook.inviteSucceeds);
    EXPECT_EQ(settings.facebook.inviteMessage, "closed");
}

TEST(DesktopSettingsTest, MissingMembersKeepTheDefaults) {
    DesktopSettings settings;
    std::string error;
    // The purchases object is present but empty, so this covers absence at both levels: whole
    // members that are left out, and members missing inside a given object.
    ASSERT_TRUE(DesktopSettings::parse("{\"purchases\": {}}", settings, error)) << error;
    EXPECT_EQ(settings.dialogs.alertAnswer, platform::DesktopDialogs::AlertAnswer::Positive);
    // feedbackText is an optional: an absent member reads as no value, not as an empty string.
    EXPECT_FALSE(settings.dialogs.feedbackText);
    EXPECT_EQ(settings.push.pushToken, "");
    EXPECT_EQ(settings.purchases.outcome, platform::DesktopPurchases::Outcome::Success);
    EXPECT_EQ(settings.facebook.login, platform::DesktopFacebook::LoginOutcome::Success);
    EXPECT_EQ(settings.facebook.accessToken, "");
}

TEST(DesktopSettingsTest, BadSettingsAreRefusedWithTheirPlaceAndLeaveTheSettingsAlone) {
    // Each pair holds a settings text and a part of the error it must give. A nested member is
    // reported with its path in front, so a friend without an id gives facebook.friends."id".
    // Unknown members are refused as well; otherwise a misspelt key would look like an absent one
    // and silently leave the default.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "not JSON"},
        {"[]", "not a JSON object"},
        {R"({"alertAnswr": "open"})", "unknown member \"alertAnswr\""},
        {R"({"alertAnswer": "maybe"})", "\"alertAnswer\" must be one of positive, negative, neutral, open"},
        {R"({"alertAnswer": 1})", "\"alertAnswer\" must be a string"},
        {R"({"pushToken": null})", "\"pushToken\" must be a string"},
        {R"({"purchases": []})", "\"purchases\" must be an object"},
        {R"({"purchases": {"outcome": "refund"}})", "purchases.\"outcome\" must be one of"},
        {R"({"purchases": {"productListFailures": -1}})", "purchases.\"productListFailures\" must be a count"},
        {R"({"purchases": {"restored": ["a", 2]}})", "purchases.\"restored\" must be a list of strings"},
        {R"({"facebook": {"friends": [{"name": "x"}]}})", "facebook.friends.\"id\" must not be empty"},
        {R"({"facebook": {"friends": [{"id": "1", "age": 3}]}})", "facebook.friends.unknown member \"age\""},
        {R"({"facebook": {"inviteSucceeds": "yes"}})", "facebook.\"inviteSucceeds\" must be true or false"},
    };
    for (const auto& [text, reason] : cases) {
        DesktopSettings settings;
        // The marker differs from the default, so a parse that reset the object before failing
        // would lose it.
        settings.push.pushToken = "kept";
        std::string error;
        EXPECT_FALSE(DesktopSettings::parse(text, settings, error)) << text;
        // The reason is searched for rather than compared whole, because more may follow it, such
        // as the permitted values after "must be one of".
        EXPECT_NE(error.find(reason), std::string::npos) << text << " gave: " << error;
        EXPECT_EQ(settings.push.pushToken, "kept") << text;
    }
}

TEST(DesktopSettingsTest, LoadNamesTheFile) {
    testing_support::TempDir dir;
    DesktopSettings settings;
    std::string error;
    EXPECT_FALSE(DesktopSettings::load(dir.file("missing.json"), settings, error));
    // An unreadable file and refused content give different forms: here the path ends the message,
    // below it comes first and the parser's reason follows.
    EXPECT_EQ(error, "cannot read " + dir.file("missing.json"));
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before load opens it.
    std::ofstream(dir.file("bad.json")) << "{\"x\": 1}";
    EXPECT_FALSE(DesktopSettings::load(dir.file("bad.json"), settings, error));
    EXPECT_EQ(error, dir.file("bad.json") + ": unknown member \"x\"");
    std::ofstream(dir.file("good.json")) << "{\"alertAnswer\": \"open\"}";
    // The same settings object has been through two refused loads and must still take the good
    // file.
    EXPECT_TRUE(DesktopSettings::load(dir.file("good.json"), settings, error)) << error;
    EXPECT_EQ(settings.dialogs.alertAnswer, platform::DesktopDialogs::AlertAnswer::Open);
}

}  // namespace
