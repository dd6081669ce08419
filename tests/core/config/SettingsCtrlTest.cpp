/*
 * Checks zv::SettingsCtrl, which keeps the sound switch in zv::DataStore and applies it to an
 * audio controller. A call of setSoundEnabled does both at once, while load and loadSoundEnabled
 * pass the value stored earlier on to the controller of a new run.
 */
#include "core/config/DataStore.h"
#include "core/config/SettingsCtrl.h"
#include "core/services/AudioController.h"
#include "support/EngineFixture.h"

#include "engine/app/AudioEngine.h"
#include "engine/storage/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

class SettingsCtrlTest : public testing_support::EngineFixture {
protected:
    SettingsCtrlTest() {
        engine::FileUtils::getInstance()->setSearchPaths({"res/audio"});
        startApp();
    }

    // What a run of the app holds: the sound effects and the settings over them.
    void startApp() {
        // The settings are built over the audio controller, so they have to go before it is
        // replaced.
        settings.reset();
        audio = std::make_unique<zv::AudioController>();
        settings = std::make_unique<zv::SettingsCtrl>(*audio);
    }
    void restart() {
        zv::DataStore::getInstance()->reload();
        startApp();
    }

    std::unique_ptr<zv::AudioController> audio;
    std::unique_ptr<zv::SettingsCtrl> settings;
};

TEST_F(SettingsCtrlTest, SoundIsOnAtTheFirstRunAndNothingIsStoredForIt) {
    EXPECT_TRUE(settings->isSoundEnabled());
    settings->load();
    EXPECT_TRUE(audio->isSoundEnabled());
    // The default is assumed, not written: a missing item and a stored "1" both mean on.
    EXPECT_FALSE(std::filesystem::exists(writablePath() + "data-store.json"));
}

TEST_F(SettingsCtrlTest, SwitchingOffAppliesAtOnceAndIsStored) {
    settings->setSoundEnabled(false);
    EXPECT_FALSE(audio->isSoundEnabled());
    EXPECT_FALSE(settings->isSoundEnabled());
    EXPECT_EQ(zv::DataStore::getInstance()->getItem("zV.settings.soundEnabled", ""), "0");
    EXPECT_EQ(audio->playSound(zv::AudioController::kClick), 0u);

    settings->setSoundEnabled(true);
    EXPECT_TRUE(audio->isSoundEnabled());
    EXPECT_EQ(zv::DataStore::getInstance()->getItem("zV.settings.soundEnabled", ""), "1");
    EXPECT_NE(audio->playSound(zv::AudioController::kClick), 0u);
}

TEST_F(SettingsCtrlTest, OnlyAStoredOneMeansOn) {
    struct Case {
        const char* stored;
        bool on;
    };
    // The comparison is exact, so a trailing space or a leading zero means off. Stored empty text
    // is off as well, unlike a missing item, which is on.
    const Case cases[] = {{"1", true}, {"0", false}, {"", false}, {"true", false}, {"1 ", false}, {"01", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Has to be persisted: restart reloads the data store, and an item of the run would be
        // lost there.
        zv::DataStore::getInstance()->setItem("zV.settings.soundEnabled", c.stored, true);
        restart();
        EXPECT_EQ(settings->isSoundEnabled(), c.on);
        settings->loadSoundEnabled();
        EXPECT_EQ(audio->isSoundEnabled(), c.on);
    }
}

}  // namespace
