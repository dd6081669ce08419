/*
 * Runs a table of cases that each set something up, simulate a restart and check what is left. A
 * restart drops the values held in memory, reads the stored ones again from the files and builds a
 * new audio controller with its settings. The cases cover the data store, the stored settings of
 * zv::Config, property lists and the sound switch. Each case gets its own temporary writable
 * folder, because the data store, zv::Config and zv::Files are shared objects that live on from
 * case to case.
 */
#include "core/config/Config.h"
#include "core/config/DataStore.h"
#include "core/config/Files.h"
#include "core/config/SettingsCtrl.h"
#include "core/services/AudioController.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

using engine::Value;
using engine::ValueMap;

// What is remembered from one run of the app to the next, and what is not.
class RestartTest : public testing_support::EngineFixture {
protected:
    RestartTest() { engine::FileUtils::getInstance()->setSearchPaths({"res/audio"}); }

    // The services of one run, the sound setting applied as at "app.started".
    void startRun() {
        // The settings were built over the old audio controller, so they go first; the next line
        // destroys that controller.
        settings.reset();
        audio = std::make_unique<zv::AudioController>();
        settings = std::make_unique<zv::SettingsCtrl>(*audio);
        settings->load();
    }
    // Everything held in memory is dropped and read again from the files.
    void restart() {
        // The order matters: the played-games count of zv::Config is stored in
        // engine::UserDefault, so that is read first, and startRun comes last because load applies
        // the sound setting held in the data store.
        engine::UserDefault::getInstance()->reload();
        zv::DataStore::getInstance()->reload();
        zv::Config::getInstance()->reloadStoredSettings();
        startRun();
    }

    zv::DataStore* store() { return zv::DataStore::getInstance(); }
    zv::Config* config() { return zv::Config::getInstance(); }
    zv::Files* files() { return zv::Files::getInstance(); }

    // Declared before settings, so that it is destroyed after them.
    std::unique_ptr<zv::AudioController> audio;
    std::unique_ptr<zv::SettingsCtrl> settings;
};

ValueMap samplePrefs() {
    ValueMap map;
    map["music"] = Value(true);
    map["sports"] = Value(false);
    map["order"] = Value(engine::ValueVector{Value("music"), Value("sports")});
    map["version"] = Value(3);
    return map;
}

TEST_F(RestartTest, WhatSurvivesARestart) {
    struct Case {
        const char* what;
        // The two steps run in successive runs of the app. Both reach settings and audio through
        // the fixture, so the second one sees the objects that restart has built, not the old
        // ones.
        std::function<void()> before;
        std::function<void()> after;
    };
    const Case cases[] = {
        {"nothing stored: defaults, and no file made",
         [] {},
         [&] {
             EXPECT_TRUE(settings->isSoundEnabled());
             EXPECT_TRUE(audio->isSoundEnabled());
             EXPECT_EQ(config()->getCountPlayedGames(), 0);
             EXPECT_FALSE(config()->isFirstGameWasStarted());
             EXPECT_TRUE(files()->readValueMapFromFile("prefs.plist").empty());
             EXPECT_FALSE(std::filesystem::exists(files()->getFullPath("data-store.json")));
         }},
        {"an item of the run is gone",
         [&] { store()->setItem("zV.run", "1", false); },
         [&] { EXPECT_FALSE(store()->isItemExists("zV.run")); }},
        {"a persisted item is kept",
         [&] { store()->setItem("zV.showOnce.stats", "1", true); },
         [&] { EXPECT_EQ(store()->getItem("zV.showOnce.stats", ""), "1"); }},
        {"a persisted item shadowed for the run comes back",
         [&] {
             store()->setItem("levelup_message_shown_7", "1", true);
             // The run's item hides the persisted "1" but does not overwrite it in the file.
             store()->setItem("levelup_message_shown_7", "0", false);
         },
         [&] { EXPECT_EQ(store()->getItem("levelup_message_shown_7", ""), "1"); }},
        {"sound switched off stays off and is applied",
         [&] { settings->setSoundEnabled(false); },
         [&] {
             EXPECT_FALSE(settings->isSoundEnabled());
             EXPECT_FALSE(audio->isSoundEnabled());
             // A result of 0 means that no sound was started; with sound on, the next case expects
             // another number.
             EXPECT_EQ(audio->playSound(zv::AudioController::kClick), 0u);
         }},
        {"sound switched off and on again is on",
         [&] {
             settings->setSoundEnabled(false);
             settings->setSoundEnabled(true);
         },
         [&] {
             EXPECT_TRUE(audio->isSoundEnabled());
             EXPECT_NE(audio->playSound(zv::AudioController::kClick), 0u);
         }},
        {"the played-games counter",
         [&] {
             config()->setCountPlayedGames(2);
             config()->incrementPlayedGames();
         },
         [&] {
             EXPECT_EQ(config()->getCountPlayedGames(), 3);
             EXPECT_TRUE(config()->needShowPowerUpsTutorial());
         }},
        {"a reset played-games counter",
         [&] {
             config()->setCountPlayedGames(9);
             config()->resetCountPlayedGames();
         },
         [&] { EXPECT_EQ(config()->getCountPlayedGames(), 0); }},
        {"the first-game flag",
         [&] { config()->setFirstGameWasStarted(true); },
         [&] { EXPECT_TRUE(config()->isFirstGameWasStarted()); }},
        {"a property list",
         [&] { ASSERT_TRUE(files()->writeValueMapToFile(samplePrefs(), "prefs.plist")); },
         [&] { EXPECT_EQ(Value(files()->readValueMapFromFile("prefs.plist")), Value(samplePrefs())); }},
        {"a removed data-store.json",
         [&] {
             store()->setItem("zV.showOnce.powerUps", "1", true);
             // A failed ASSERT leaves only this lambda; the loop still goes on to the restart and
             // the checks.
             ASSERT_TRUE(files()->removeFile("data-store.json"));
         },
         [&] { EXPECT_FALSE(store()->isItemExists("zV.showOnce.powerUps")); }},
        {"a corrupt data-store.json: logged, empty, replaced by the next write",
         [&] {
             store()->setItem("zV.settings.soundEnabled", "0", true);
             // The text stops before the value, so the stored "0" is lost and sound is back to its
             // default, on.
             ASSERT_TRUE(files()->writeStringToFile("{\"zV.settings.soundEnabled\":", "data-store.json"));
         },
         [&] {
             // The log is emptied just before the first step, so this line can come from the
             // restart that met the broken file.
             EXPECT_TRUE(log().contains("data-store.json is not a JSON object"));
             EXPECT_TRUE(audio->isSoundEnabled());
             store()->setItem("zV.showOnce.stats", "1", true);
             EXPECT_EQ(files()->readStringFromFile("data-store.json"), "{\"zV.showOnce.stats\":\"1\"}");
         }},
        {"corrupt stored settings: defaults",
         [&] {
             config()->setCountPlayedGames(5);
             config()->setFirstGameWasStarted(true);
             // Replaces the file while zv::Config still holds 5 and true in memory; the restart
             // must drop both.
             ASSERT_TRUE(files()->writeStringToFile("<userDefaultRoot><entry", "UserDefault.xml"));
         },
         [&] {
             EXPECT_EQ(config()->getCountPlayedGames(), 0);
             EXPECT_FALSE(config()->isFirstGameWasStarted());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir folder;
        engine::FileUtils::getInstance()->setWritablePath(folder.path());
        // Drops what the previous case left in memory and starts from the empty folder.
        restart();
        log().clear();
        c.before();
        restart();
        c.after();
    }
    // The last temporary folder went out of scope with the loop, so the fixture's own folder is
    // set again.
    engine::FileUtils::getInstance()->setWritablePath(writablePath());
}

}  // namespace
