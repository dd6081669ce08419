/*
 * Binds the models and the API into a set of callable steps, so that scenarios can send logs, load
 * tips or change games through function objects without naming the model classes. Games cross this
 * boundary as plain API records and string ids.
 */
#include "core/app/ModelSteps.h"

#include "account/feed/FeedLoggerCtrl.h"
#include "game/models/ModelsCtrl.h"
#include "game/games/GameModel.h"

namespace zv {

// The steps hold references, not copies: both arguments must outlive the returned object and every
// copy of it.
ModelSteps ModelSteps::of(ModelsCtrl& models, Api& api) {
    ModelSteps steps;
    steps.sendQuizLogs = [&models](const Callback& ok, const Callback& fail) { models.games.sendQuizLogs(ok, fail); };
    steps.sendFeedLogs = [&api](const Callback& ok, const Callback& fail) {
        FeedLoggerCtrl::getInstance()->sendLogs(api, ok, fail);
    };
    steps.loadTips = [&models](const Callback& ok, const Callback& fail) { models.tips.load(ok, fail); };
    steps.clearGameCaches = [&models] {
        models.friendGame.clearCache();
        models.singleGame.clearCache();
    };
    steps.cancelGameLoading = [&models] {
        models.friendGame.cancelLoading();
        models.singleGame.cancelLoading();
    };
    steps.refreshGame = [&models](const ApiObject& record) {
        GameModel game;
        game.setGameData(record);
        models.games.refreshGame(game);
    };
    steps.removeGame = [&models](const std::string& id) {
        // An unknown id is ignored.
        if (GameModel* game = models.games.getGameById(id)) models.games.removeGame(*game);
    };
    steps.hasGame = [&models](const std::string& id) { return models.games.getGameById(id) != nullptr; };
    steps.currentGames = [&models] {
        ApiObject records;
        // Made an array before the loop, so having no games gives an empty array.
        records.setArray();
        for (const GameModel& game : models.games.getGames()) records.pushBack(game.getGameData());
        return records;
    };
    return steps;
}

}  // namespace zv
