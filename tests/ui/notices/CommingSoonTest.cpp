/*
 * Checks that each of two notices appears a single time, with that fact kept in a JSON file on
 * disk. A fake Java handler takes the place of the native alert and records what it was asked to
 * show. Tests prepare the file, make the DataStore read it again, ask for a notice, run two frames
 * and count the recorded alerts; a shown alert is then answered under the id the handler gave
 * back.
 */
#include "ui/notices/CommingSoon.h"

#include "core/config/DataStore.h"
#include "core/native/NativeAlert.h"
#include "platform/JavaCallbacks.h"
#include "platform/JavaClasses.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "core/services/DialogsCtrl.h"

#include "UiFixture.h"

#include "engine/scene/Scene.h"
#include "support/FakeJava.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using platform::JavaValue;
using zv::CommingSoon;

// In JNI notation: five string arguments and a string result, through which the handler returns
// the alert's id.
constexpr const char* kShowSignature =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)"
    "Ljava/lang/String;";

struct Shown {
    std::string title;
    std::string message;
    std::string fileThen;  // "data-store.json" as the alert was asked for
};

// Alerts go through the root screen to the fake Java part, which records
// each with the data-store file at that moment.
class CommingSoonTest : public ui_test::UiFixture {
protected:
    CommingSoonTest() {
        scene()->addChild(zv::AppScreenCtrl::getInstance()->get());
        zv::NativeAlert::installJavaCallback();
        java.handle(platform::java::kNativeAlertClass, "showNativeAlert", kShowSignature,
                    [this](const platform::JavaArgs& args) {
                        // The file is read inside the call itself, since a later look could not
                        // tell whether the flag was written before or after the alert.
                        shown.push_back({args[0].asString(), args[1].asString(), onDisk()});
                        return JavaValue::string("alert-" + std::to_string(shown.size()));
                    });
    }
    // All three are reached through static calls and so are shared between tests; undoing them
    // here lets the next test start with none of this one's state.
    ~CommingSoonTest() override {
        zv::NativeAlert::dismiss();
        platform::clearJavaCallbackHandlers();
        zv::AppScreenCtrl::resetForTesting();
    }

    std::string path() const { return writablePath() + zv::DataStore::kFileName; }
    std::string onDisk() const {
        // A missing file gives an empty string: the stream fails to open and the iterator is at
        // its end from the start.
        std::ifstream in(path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Rebuilds the id from the count, so it names the newest alert and needs at least one to have
    // been shown.
    void answerLast() { platform::alertDidDismiss(JavaValue::string("alert-" + std::to_string(shown.size())), -1); }

    testing_support::FakeJava java;
    std::vector<Shown> shown;
};

TEST_F(CommingSoonTest, EachNoticeShowsOncePerInstallation) {
    struct Case {
        const char* stored;  // null: no file
        bool powerUps;
        bool expectShown;
    };
    // The same five stored states for both notices: only "1" holds a notice back, while an empty
    // or different value counts as not yet shown.
    const Case cases[] = {
        {nullptr, true, true},  {"", true, true},  {"0", true, true},  {"yes", true, true},  {"1", true, false},
        {nullptr, false, true}, {"", false, true}, {"0", false, true}, {"yes", false, true}, {"1", false, false},
    };
    for (const Case& c : cases) {
        const std::string key = c.powerUps ? CommingSoon::kPowerUpsKey : CommingSoon::kStatsKey;
        const std::string message = c.powerUps ? CommingSoon::kPowerUpsMessage : CommingSoon::kStatsMessage;
        SCOPED_TRACE(key + " stored " + (c.stored ? std::string("\"") + c.stored + "\"" : "nothing"));
        std::remove(path().c_str());
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the reload below.
        if (c.stored) std::ofstream(path(), std::ios::binary) << "{\"" << key << "\":\"" << c.stored << "\"}";
        zv::DataStore::getInstance()->reload();
        shown.clear();

        c.powerUps ? CommingSoon::showOncePowerUps() : CommingSoon::showOnceStats();
        frames(2);
        ASSERT_EQ(shown.size(), c.expectShown ? 1u : 0u);
        // Checked in the silent cases as well, where the "1" written above must still be there.
        EXPECT_NE(onDisk().find("\"" + key + "\":\"1\""), std::string::npos);
        if (c.expectShown) {
            EXPECT_EQ(shown[0].title, "Coming Soon!");
            EXPECT_EQ(shown[0].message, message);
            EXPECT_NE(shown[0].fileThen.find("\"" + key + "\":\"1\""), std::string::npos);  // stored first
            answerLast();
        }

        // Reading the file afresh means that the unchanged count below rests on the stored flag,
        // not on something remembered in memory.
        zv::DataStore::getInstance()->reload();  // a restart
        c.powerUps ? CommingSoon::showOncePowerUps() : CommingSoon::showOnceStats();
        frames(2);
        EXPECT_EQ(shown.size(), c.expectShown ? 1u : 0u);
    }
}

TEST_F(CommingSoonTest, TheTwoNoticesAreRememberedApartAndGoWhereTheSourceSays) {
    CommingSoon::showOnceStats();
    frames(2);
    answerLast();
    // With one flag for both notices this second one would stay away and the count would be 1.
    CommingSoon::showOncePowerUps();
    frames(2);
    answerLast();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].message, CommingSoon::kPowerUpsMessage);

    // The app controller's dialogs, once it has them.
    int asked = 0;
    zv::DialogsCtrl appDialogs;
    CommingSoon::setDialogsSource([&]() -> zv::DialogsCtrl& {
        ++asked;
        return appDialogs;
    });
    std::remove(path().c_str());
    zv::DataStore::getInstance()->reload();
    CommingSoon::showOnceStats();
    // Cleared before the frames run, yet the alert still arrives: the source is asked once, during
    // the call above. It also refers to locals of this test, so it must not outlive them.
    CommingSoon::setDialogsSource(nullptr);
    frames(2);
    EXPECT_EQ(asked, 1);
    // Two alerts from the first half and one from here.
    EXPECT_EQ(shown.size(), 3u);
}

}  // namespace
