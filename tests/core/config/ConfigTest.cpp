/*
 * Checks the shared zv::Config: its fixed times and limits, the count of played games, and the
 * rule that decides when the power-ups tutorial is due. The count goes through to
 * engine::UserDefault, which the tests read directly to see what was stored. Since the object
 * outlives each test, the fixture restores its defaults beforehand and takes out the query
 * afterwards.
 */
#include "core/config/Config.h"
#include "support/EngineFixture.h"

#include "engine/storage/UserDefault.h"

#include <gtest/gtest.h>

namespace {

class ConfigTest : public testing_support::EngineFixture {
protected:
    // Earlier tests of this process may have launched the app, which sets
    // the device's and the server's values.
    ConfigTest() { config()->restoreDefaults(); }
    // The query set by a test captures a local variable by reference, so keeping it in the shared
    // object would leave a dangling reference once the test returns.
    ~ConfigTest() override { config()->setWithoutPowerupsQuery(nullptr); }

    zv::Config* config() { return zv::Config::getInstance(); }
    engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }
};

TEST_F(ConfigTest, FixedValues) {
    const zv::Config& c = *config();
    EXPECT_FLOAT_EQ(c.questionTime, 19.0f);
    EXPECT_FLOAT_EQ(c.almostTimeoutLead, 2.5f);
    EXPECT_FLOAT_EQ(c.tickingSoundLead, 4.5f);
    EXPECT_FLOAT_EQ(c.explanationTime, 4.0f);
    EXPECT_FLOAT_EQ(c.winLoseScreenTime, 4.0f);
    EXPECT_FLOAT_EQ(c.answerDimTime, 0.2f);
    EXPECT_FLOAT_EQ(c.screenShowTime, 0.5f);
    EXPECT_FLOAT_EQ(c.bonusDelay, 1.0f);
    EXPECT_EQ(c.connectTimeout, 10);
    EXPECT_EQ(c.readTimeout, 20);
    EXPECT_EQ(c.requestTries, 5);
    EXPECT_FALSE(c.needAdaptation);
    EXPECT_TRUE(c.isDefaultServer);
}

TEST_F(ConfigTest, NothingStoredMeansNoGamesPlayedAndNoFirstGame) {
    EXPECT_EQ(config()->getCountPlayedGames(), 0);
    EXPECT_FALSE(config()->isFirstGameWasStarted());
    EXPECT_FALSE(config()->needShowPowerUpsTutorial());
}

TEST_F(ConfigTest, ThePowerUpsTutorialIsDueAfterExactlyThreeGames) {
    config()->setCountPlayedGames(2);
    EXPECT_FALSE(config()->needShowPowerUpsTutorial());
    config()->incrementPlayedGames();
    // The default of -1 tells a missing key from a stored count, so a count kept only in memory
    // would fail here.
    EXPECT_EQ(settings()->getIntegerForKey("countPlayedGames", -1), 3);
    EXPECT_TRUE(config()->needShowPowerUpsTutorial());
    config()->incrementPlayedGames();
    EXPECT_EQ(settings()->getIntegerForKey("countPlayedGames", -1), 4);
    EXPECT_FALSE(config()->needShowPowerUpsTutorial());
    config()->resetCountPlayedGames();
    EXPECT_EQ(settings()->getIntegerForKey("countPlayedGames", -1), 0);
}

TEST_F(ConfigTest, APlayerWithoutPowerUpsNeverGetsTheTutorial) {
    bool withoutPowerups = true;
    config()->setWithoutPowerupsQuery([&] { return withoutPowerups; });
    config()->setCountPlayedGames(3);
    EXPECT_FALSE(config()->needShowPowerUpsTutorial());
    // The query is asked again on the next call: changing the captured flag changes the answer
    // while the count stays at 3.
    withoutPowerups = false;
    EXPECT_TRUE(config()->needShowPowerUpsTutorial());
}

}  // namespace
