// Where a single game's quiz comes from, against the fake game server: an
// asset quiz for a guest's first five games, else the server's quiz (the
// stock is empty here).
#include "../game/GameServerFixture.h"

#include "core/app/ModelsCtrl.h"
#include "play/SingleGameScenario.h"

#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

namespace {

class SingleGameSourceTest : public game_test::GameServerFixture {};

TEST_F(SingleGameSourceTest, GuestsPlayTheAssetQuizzesInTheirStoredOrderThenTheServers) {
    const struct {
        int authLevel;
        int assetGames;
        const char* storedOrder;
        bool asset;
    } cases[] = {
        {0, 0, "", true}, {0, 4, "31524", true}, {0, 5, "31524", false}, {2, 0, "31524", false},
    };
    engine::FileUtils::getInstance()->setSearchPaths({"res"});
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    for (const auto& c : cases) {
        const std::string label = std::to_string(c.authLevel) + "/" + std::to_string(c.assetGames);
        server.reset();
        settings->setIntegerForKey(zv::SingleGameScenario::kAssetGamesKey, c.assetGames);
        settings->setStringForKey(zv::SingleGameScenario::kAssetOrderKey, c.storedOrder);
        zv::ModelsCtrl models(api);
        zv::ModelsCtrl::install(&models);
        models.playerProfile.set(R"({"authLevel":)" + std::to_string(c.authLevel) + "}");
        auto asset = record("hardcoded.quiz.load");
        auto stop = record("matchingScreen.showOpponents.stop");
        auto shown = record("matchingScreen.showOpponents");
        {
            zv::SingleGameScenario game;
            zv::EventBus::instance()->publish("game.single.start", zv::ApiObject());
            EXPECT_TRUE(waitFor(
                [&] {
                    pump();
                    return !stop->events.empty();
                },
                std::chrono::seconds(30)))
                << label;
            settle();
            pump();
        }
        zv::ModelsCtrl::install(nullptr);
        EXPECT_EQ(shown->events.size(), 1u) << label;
        EXPECT_EQ(asset->events.size(), c.asset ? 1u : 0u) << label;
        EXPECT_EQ(server.count("Game.getGame"), c.asset ? 0u : 1u) << label;
        const std::string order = settings->getStringForKey(zv::SingleGameScenario::kAssetOrderKey);
        std::string sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, "12345") << label;
        if (*c.storedOrder) {
            EXPECT_EQ(order, c.storedOrder) << label;
        }
        // The counter rises only once a question screen has opened.
        EXPECT_EQ(settings->getIntegerForKey(zv::SingleGameScenario::kAssetGamesKey), c.assetGames) << label;
    }
}

}  // namespace
