#include "play/SingleGameScenario.h"

#include "account/session/Session.h"
#include "api/Api.h"
#include "core/Lib.h"
#include "core/app/ModelsCtrl.h"
#include "core/config/Config.h"
#include "core/log/ZVLog.h"
#include "core/native/FirebaseManager.h"
#include "game/cache/CachedQuizzesCtrl.h"
#include "quizscreens/QSQuestionScreenCtrl.h"
#include "screens/root/AppScreenViewCtrls.h"
#include "screens/root/ZVScreens.h"

#include "engine/storage/UserDefault.h"

#include <cstdio>
#include <utility>

namespace zv {
namespace {

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

std::string quizIdOf(const ApiObject& game) {
    return game.isKeySet("quiz") && game["quiz"].isKeySet("id") ? game["quiz"]["id"].getString() : std::string();
}

// "12345" in an order drawn from the game's generator.
std::string drawAssetOrder() {
    std::string order = "12345";
    for (int i = static_cast<int>(order.size()) - 1; i > 0; --i) std::swap(order[i], order[Lib::randInt(0, i)]);
    return order;
}

}  // namespace

SingleGameScenario::SingleGameScenario() {
    on("game.single.start", [this](const Event&) { onStart(); });
    on("cached.quiz.updated", [this](const Event& event) { onStockQuizUpdated(event.getData()); });
    for (const char* cancel : {"back.button.pressed.on.load.quiz", "clear.on.resume", "network.fail.on.load.quiz"})
        on(cancel, [this](const Event&) { loadingQuizId.clear(); });
    detectTransitionToBegun("OpponentMatchingScreenState", [this](void*) {
        runOnMainThread([this] {
            if (AppScreenViewCtrls* ctrls = viewCtrls()) ctrls->opponentMatchingScreenCtrl.setMode(2);
        });
    });
    detectTransitionToEnd("OpponentMatchingScreenState", [this](void*) {
        if (!homeAfterMatchingScreen) return;
        homeAfterMatchingScreen = false;
        makeTransition("HomeScreenState");
    });
    on("matchingScreen.showOpponents.ended",
       [this](const Event&) { runOnMainThread([this] { makeTransition("QSQuestionScreenState"); }); });
    detectTransitionBegun("OpponentMatchingScreenState", "QSQuestionScreenState",
                          [this](void*) { onQuestionScreenBegun(); });
    detectTransitionEnd("OpponentMatchingScreenState", "QSQuestionScreenState",
                        [this](void*) { runOnMainThread([this] { onQuestionScreenShown(); }); });
    on("quiz.start", [this](const Event&) { onQuizStart(); });
    on("quiz.ended", [this](const Event& event) {
        const int player = intOf(event.getData(), "playerPoints");
        const int opponent = intOf(event.getData(), "opponentPoints");
        const char* name = opponent < player    ? "zv_played_random_won"
                           : opponent == player ? "zv_played_random_tied"
                                                : "zv_played_random_lost";
        if (analytics)
            analytics(name);
        else
            FirebaseManager::logEvent(name, {});
    });
}

std::string SingleGameScenario::assetQuizFile(const std::string& order, int played) {
    char name[100];
    const char number = played >= 0 && played < static_cast<int>(order.size()) ? order[played] : '1';
    std::snprintf(name, sizeof name, "getGame_-%c_iphone5.json", number);
    return name;
}

void SingleGameScenario::onStart() {
    makeTransition("OpponentMatchingScreenState");
    models()->singleGame.loadMatchedOpponents(whileAlive([this] { onOpponentsReady(); }));
}

void SingleGameScenario::onOpponentsReady() {
    sendEvent("matchingScreen.showOpponents", models()->singleGame.getMatchedOpponentsData());
    sendEvent("start.loading.game");
    assetQuizUsed = true;
    cachedQuizUsed = false;
    if (!models()->playerProfile.isAuthorized() && settings()->getIntegerForKey(kAssetGamesKey, 0) < kAssetGames) {
        loadAssetQuiz();
        return;
    }
    assetQuizUsed = false;
    loadStockOrServerQuiz();
}

void SingleGameScenario::loadAssetQuiz() {
    std::string order = settings()->getStringForKey(kAssetOrderKey);
    // A stored order that is not five characters would index outside it.
    if (order.size() != static_cast<size_t>(kAssetGames)) {
        order = drawAssetOrder();
        settings()->setStringForKey(kAssetOrderKey, order);
    }
    const int played = settings()->getIntegerForKey(kAssetGamesKey, 0);
    const std::string file = assetQuizFile(order, played < 0 ? 0 : played);
    sendEvent("hardcoded.quiz.load");
    models()->singleGame.loadHardcodedQuiz(file, whileAlive([this] { onQuizReady(); }), whileAlive([this, file] {
                                               // The game goes on with a quiz from elsewhere.
                                               ZV_LOG("--- single game: asset quiz %s failed, another source",
                                                      file.c_str());
                                               assetQuizUsed = false;
                                               loadStockOrServerQuiz();
                                           }));
}

void SingleGameScenario::loadStockOrServerQuiz() {
    CachedQuizzesCtrl* stock = CachedQuizzesCtrl::getInstance();
    const std::string last = settings()->getStringForKey(kLastStockQuizKey);
    if (!last.empty()) stock->removeQuiz(last);
    if (stock->isQuizesCached())
        loadStockQuiz();
    else
        loadServerQuiz();
}

void SingleGameScenario::loadStockQuiz() {
    cachedQuizUsed = true;
    sendEvent("cached.quiz.load");
    const std::string id = quizIdOf(CachedQuizzesCtrl::getInstance()->getCachedQuiz());
    settings()->setStringForKey(kLastStockQuizKey, id);
    ApiObject args;
    args["sid"] = Session::getSid();
    args["idQuiz"] = id;
    args["isLevelUp"] = "0";
    Api::getInstance()->call(
        "Game", "getGameMetadataById", args,
        [this, alive = lifetime()](const ApiObject& reply) {
            if (alive.expired()) return;
            ApiObject progress;
            progress["percentage"] = 1;
            sendEvent("matchingScreen.showPictures.usePictures.setProgress", progress);
            loadingQuizId = quizIdOf(reply);
            ApiObject game = reply;
            CachedQuizzesCtrl::getInstance()->updateQuiz(
                game, whileAlive([this, game] {
                    sendEvent("cached.quiz.updated", game);
                    ApiObject done;
                    done["percentage"] = 3;
                    sendEvent("matchingScreen.showPictures.usePictures.setProgress", done);
                }),
                whileAlive([this] {
                    ApiObject fail;
                    fail["code"] = -1;
                    sendEvent("Network.fail", fail);
                }));
        },
        Callback());
}

void SingleGameScenario::loadServerQuiz() {
    models()->singleGame.load(whileAlive([this] {
        sendEvent("end.loading.game");
        onQuizReady();
    }));
}

void SingleGameScenario::onStockQuizUpdated(const ApiObject& game) {
    if (quizIdOf(game) == loadingQuizId) {
        models()->singleGame.loadQuizFromCache(game, whileAlive([this] {
                                                   sendEvent("end.loading.game");
                                                   onQuizReady();
                                               }));
        return;
    }
    // The player left, or the game was reset, while the quiz was refreshed.
    ZVScreens* screens = ZVScreens::getInstance();
    if (screens && screens->isTransitionPerforming())
        homeAfterMatchingScreen = true;
    else
        makeTransition("HomeScreenState");
}

void SingleGameScenario::onQuizReady() {
    models()->opponentProfile.set(models()->singleGame.getOpponentData());
    models()->quiz.set(models()->singleGame.getQuizData());
    sendEvent("matchingScreen.showOpponents.stop");
}

void SingleGameScenario::onQuestionScreenBegun() {
    Config* config = Config::getInstance();
    config->incrementPlayedGames();
    if (config->needShowPowerUpsTutorial()) ZV_LOG("--- single game: the power-ups tutorial is due");
}

void SingleGameScenario::onQuestionScreenShown() {
    QSQuestionScreenCtrl* screen = questionScreen();
    if (screen && !models()->playerProfile.isWithoutPowerups()) screen->showLeftPowerUps();
    if (screen && Config::getInstance()->needShowPowerUpsTutorial()) {
        screen->setButtonPowerUpsTutorialOkListener([this, alive = lifetime()](void*) {
            if (alive.expired()) return;
            if (QSQuestionScreenCtrl* s = questionScreen()) s->hidePowerUpsTutorial();
            sendEvent("quiz.start");
        });
        screen->showPowerUpsTutorial();
        sendEvent("block.pawerups");
    }
    if (assetQuizUsed) settings()->setIntegerForKey(kAssetGamesKey, settings()->getIntegerForKey(kAssetGamesKey, 0) + 1);
}

void SingleGameScenario::onQuizStart() {
    const std::string quizId = stringOf(models()->singleGame.getQuizData(), "id");
    CachedQuizzesCtrl* stock = CachedQuizzesCtrl::getInstance();
    if (cachedQuizUsed) stock->removeQuiz(quizId);
    Config* config = Config::getInstance();
    if (models()->playerProfile.isFirstStartWithGame() && !config->isFirstGameWasStarted()) {
        // Marked first: a failed notice is not sent again.
        config->setFirstGameWasStarted(true);
        ApiObject args;
        args["sid"] = Session::getSid();
        args["idQuiz"] = quizId;
        args["timestamp"] = std::to_string(Lib::getTimestampInMillis());
        Api::getInstance()->call("Game", "setFirstGameStarted", args, [](const ApiObject&) {}, Callback());
    }
    stock->preload();
}

}  // namespace zv
