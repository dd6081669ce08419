// Where a single game's quiz comes from, against the fake game server: an
// asset quiz for a guest's first five games, else the background stock
// with its metadata call, else the server's quiz; a stock refresh that
// comes after the player left sends the player home.
#include "../game/GameServerFixture.h"

#include "game/models/ModelsCtrl.h"
#include "play/SingleGameScenario.h"
#include "screens/root/AppScreenCtrl.h"

#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using zv::ApiObject;

// Starts a game with "game.single.start" and tells from the recorded events and the server's
// request counts which source supplied the quiz; "matchingScreen.showOpponents.stop" marks the
// point where a quiz is ready to play. The stock is shared and partly on disk, so prepareStock
// runs first, and the server is reset after it because filling the stock makes requests too. The
// models are installed before the scenario is built and removed after it is gone. The second test
// holds back a picture so that the player can leave in the middle of a refresh.
class SingleGameSourceTest : public game_test::GameServerFixture {
protected:
    // The stock emptied, or holding one quiz with its pictures.
    void prepareStock(bool stocked) {
        // The files on disk and the controller's own state are cleared together; if either stayed,
        // a quiz of an earlier case could count as stock. The reset comes before setApi, so the
        // API is set on the controller that the test goes on to use.
        std::filesystem::remove_all(writablePath() + "/" + zv::CachedQuizzesCtrl::kFolder);
        std::filesystem::remove(writablePath() + "/" + zv::CachedQuizzesCtrl::kFileName);
        zv::CachedQuizzesCtrl::resetForTests();
        stock()->setApi(&api);
        // Overwritten for each case, so a stock id found under this key later was put there by
        // this case's game.
        engine::UserDefault::getInstance()->setStringForKey(zv::SingleGameScenario::kLastStockQuizKey, "");
        if (!stocked) return;
        stock()->preload();
        ASSERT_TRUE(waitFor([&] { return !stock()->isPreloading(); }, std::chrono::seconds(60)));
        ASSERT_TRUE(settle());
        pump();
        // The end of the preload doesn't prove that a quiz arrived, so the stock itself is asked.
        ASSERT_TRUE(stock()->isQuizesCached());
    }
    // Needs a filled stock. The id is read as a string because the metadata request and the stored
    // last-quiz key hold it in that form.
    std::string stockedId() { return stock()->getCachedQuiz()["quiz"]["id"].getString(); }
};

TEST_F(SingleGameSourceTest, AssetQuizzesForAGuestsFirstGamesThenTheStockThenTheServer) {
    enum Source { kAsset, kStock, kServer };
    const struct {
        int authLevel;
        // Asset games already played. For a guest (authLevel 0) a count of 4 still gives an asset
        // quiz and 5 goes on to the server; at authLevel 2 even 0 gives none.
        int assetGames;
        const char* storedOrder;
        bool stocked;
        // False makes the asset quiz fail to open, so the game has to fall back to the stock, or
        // to the server if the stock is empty.
        bool assetFiles;
        Source source;
    } cases[] = {
        {0, 0, "", false, true, kAsset},         {0, 4, "31524", false, true, kAsset},
        {0, 5, "31524", false, true, kServer},   {2, 0, "31524", false, true, kServer},
        {2, 0, "31524", true, true, kStock},     {0, 0, "", true, true, kAsset},
        {0, 2, "31524", false, false, kServer},  {0, 2, "31524", true, false, kStock},
    };
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    for (const auto& c : cases) {
        const std::string label = std::to_string(c.authLevel) + "/" + std::to_string(c.assetGames) +
                                  (c.stocked ? " stocked" : "") + (c.assetFiles ? "" : " no asset files");
        prepareStock(c.stocked);
        // Read before the game runs, so the later comparison is with the quiz that was in the
        // stock at the start.
        const std::string stockId = c.stocked ? stockedId() : std::string();
        // The second path leads to a folder where the asset quizzes aren't found, which makes the
        // load fail without touching the files.
        engine::FileUtils::getInstance()->setSearchPaths({c.assetFiles ? "res" : "res/audio"});
        // Must follow prepareStock, or the requests of its preload would be counted as the game's.
        ASSERT_TRUE(server.reset());
        settings->setIntegerForKey(zv::SingleGameScenario::kAssetGamesKey, c.assetGames);
        settings->setStringForKey(zv::SingleGameScenario::kAssetOrderKey, c.storedOrder);
        zv::ModelsCtrl models(api);
        zv::ModelsCtrl::install(&models);
        models.playerProfile.set(R"({"authLevel":)" + std::to_string(c.authLevel) + "}");
        auto asset = record("hardcoded.quiz.load");
        auto cached = record("cached.quiz.load");
        auto progress = record("matchingScreen.showPictures.usePictures.setProgress");
        auto stop = record("matchingScreen.showOpponents.stop");
        auto shown = record("matchingScreen.showOpponents");
        {
            zv::SingleGameScenario game;
            game.setApi(&api);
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
        // A missing asset file is tried, then another source plays.
        EXPECT_EQ(asset->events.size(), c.source == kAsset || !c.assetFiles ? 1u : 0u) << label;
        EXPECT_EQ(server.count("Game.getGame"), c.source == kServer ? 1u : 0u) << label;
        const auto metadata = server.requests("Game.getGameMetadataById");
        // An ASSERT, because metadata[0] is read below and must exist in the stock case.
        ASSERT_EQ(metadata.size(), c.source == kStock ? 1u : 0u) << label;
        EXPECT_EQ(cached->events.size(), c.source == kStock ? 1u : 0u) << label;
        if (c.source == kStock) {
            const rapidjson::Document sent = args(metadata[0]);
            EXPECT_EQ(std::string(sent["idQuiz"].GetString()), stockId) << label;
            EXPECT_EQ(std::string(sent["isLevelUp"].GetString()), "0") << label;
            EXPECT_EQ(settings->getStringForKey(zv::SingleGameScenario::kLastStockQuizKey), stockId) << label;
            // At least two steps, so that the first (1) and the last (3) are separate events.
            ASSERT_GE(progress->events.size(), 2u) << label;
            EXPECT_EQ(progress->events[0]["percentage"].getInt(), 1) << label;
            EXPECT_EQ(progress->events.back()["percentage"].getInt(), 3) << label;
        }
        if (!c.assetFiles) {
            EXPECT_TRUE(log().contains("another source")) << label;
        }
        const std::string order = settings->getStringForKey(zv::SingleGameScenario::kAssetOrderKey);
        // Sorting checks for a permutation whatever the order: "31524" becomes "12345", while a
        // repeated or lost digit would not. The order is also needed when the file is missing,
        // since the game has to pick a quiz before it can fail to open it.
        std::string sorted = order;
        std::sort(sorted.begin(), sorted.end());
        if (c.source == kAsset || !c.assetFiles) {
            EXPECT_EQ(sorted, "12345") << label;
        }
        // An order already stored is used as it stands and not shuffled again.
        if (*c.storedOrder) {
            EXPECT_EQ(order, c.storedOrder) << label;
        }
        // The counter rises only once a question screen has opened.
        EXPECT_EQ(settings->getIntegerForKey(zv::SingleGameScenario::kAssetGamesKey), c.assetGames) << label;
    }
}

TEST_F(SingleGameSourceTest, TheBackKeyDuringAStockRefreshSendsThePlayerHome) {
    prepareStock(true);
    const std::string id = stockedId();
    // The refresh has a picture to fetch, held by the server.
    ApiObject stocked = stock()->getCachedQuiz();
    int revise = -1;
    // Stops at the first question that has a picture; -1 means that none has, and then the test
    // can't force a download.
    for (int q = 0; q < stocked["quiz"]["questions"].size() && revise < 0; ++q)
        if (!stocked["quiz"]["questions"][q]["questionImage"].getString().empty()) revise = q;
    ASSERT_GE(revise, 0);
    // The new picture name is one the stock hasn't fetched, so the refresh must ask the server for
    // it. The revision is made before the reset and the hold after it: the test needs the revised
    // quiz to outlive the reset and the hold to be still in force.
    ASSERT_FALSE(server.reviseQuiz(std::stoll(id), revise, "questionImage", "held.jpg").empty());
    ASSERT_TRUE(server.reset());
    ASSERT_TRUE(server.hold(picturePath("held.jpg")));
    zv::ModelsCtrl models(api);
    zv::ModelsCtrl::install(&models);
    models.playerProfile.set(R"({"authLevel":2})");
    auto home = record("screens.makeTransition");
    auto stop = record("matchingScreen.showOpponents.stop");
    {
        zv::SingleGameScenario game;
        game.setApi(&api);
        zv::EventBus::instance()->publish("game.single.start", zv::ApiObject());
        // Seeing the request proves that the refresh is under way and waiting; a back key sent
        // earlier would test a different moment.
        ASSERT_TRUE(waitForRequests(picturePath("held.jpg"), 1));
        zv::EventBus::instance()->publish("back.button.pressed.on.load.quiz", zv::ApiObject());
        ASSERT_EQ(server.release(picturePath("held.jpg")), 1);
        // Looks through all recorded transitions, since the one to the home screen needn't be the
        // first or the only one.
        auto wentHome = [&] {
            for (const ApiObject& e : home->events)
                if (e["to"].getString() == "HomeScreenState") return true;
            return false;
        };
        EXPECT_TRUE(waitFor(
            [&] {
                pump();
                return wentHome();
            },
            std::chrono::seconds(30)));
        // Gives the refreshed quiz time to start wrongly before the check that it didn't.
        settle();
        pump();
        // The stale quiz does not start.
        EXPECT_TRUE(stop->events.empty());
    }
    zv::ModelsCtrl::install(nullptr);
    // The flow reached for the root screen's controllers.
    zv::AppScreenCtrl::resetForTesting();
}

}  // namespace
