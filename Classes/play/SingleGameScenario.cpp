/*
 * Runs a normal single game by events. Opponents are matched first, then a quiz is taken from an
 * asset file, the stock or the server, and the paths meet in onQuizReady, which fills the models
 * before the matching screen is told to stop. Flags set while choosing the source are read later,
 * when the question screen appears and the quiz starts, to count or remove the used quiz. In the
 * result phase the level-up mode and the total are noted before the server's profile replaces
 * them, and the two states together choose how the points are shown.
 */
#include "play/SingleGameScenario.h"

#include "account/session/Session.h"
#include "api/Api.h"
#include "core/Lib.h"
#include "game/models/ModelsCtrl.h"
#include "core/config/Config.h"
#include "core/log/ZVLog.h"
#include "game/cache/CachedQuizzesCtrl.h"
#include "quizscreens/QSQuestionScreenCtrl.h"
#include "screens/root/ScreenSet.h"
#include "screens/overlays/BusyScreenCtrl.h"
#include "quizscreens/OpponentMatchingScreenCtrl.h"
#include "quizscreens/QSNextActionLoggedInScreenCtrl.h"
#include "quizscreens/QSResultScreenCtrl.h"
#include "core/flow/ZVScreens.h"
#include "core/services/DialogsCtrl.h"

#include "engine/storage/UserDefault.h"

#include <cstdio>
#include <utility>

namespace zv {
namespace {

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

// "12345" in an order drawn from the game's generator.
std::string drawAssetOrder() {
    std::string order = "12345";
    // Each step swaps position i with one drawn from 0 to i, so digits only change places and none
    // is lost or repeated. Draws of 1, 3, 0 and 1 turn 12345 into 15342, leave it, make it 35142,
    // and leave it again.
    for (int i = static_cast<int>(order.size()) - 1; i > 0; --i) std::swap(order[i], order[Lib::randInt(0, i)]);
    return order;
}

}  // namespace

SingleGameScenario::SingleGameScenario() {
    on("game.single.start", [this](const Event&) { onStart(); });
    on("cached.quiz.updated", [this](const Event& event) { onStockQuizUpdated(event.getData()); });
    detectTransitionToBegun("OpponentMatchingScreenState", [this](void*) {
        runOnMainThread([] {
            if (ScreenSet* ctrls = screenSet()) ctrls->get<OpponentMatchingScreenCtrl>().setMode(2);
        });
    });
    // The matching screen reports that its opponents have stopped, and only then does the question
    // screen open.
    on("matchingScreen.showOpponents.ended",
       [this](const Event&) { runOnMainThread([this] { makeTransition("QSQuestionScreenState"); }); });
    detectTransitionBegun("OpponentMatchingScreenState", "QSQuestionScreenState",
                          [this](void*) { onQuestionScreenBegun(); });
    detectTransitionEnd("OpponentMatchingScreenState", "QSQuestionScreenState",
                        [this](void*) { runOnMainThread([this] { onQuestionScreenShown(); }); });
    on("quiz.start", [this](const Event&) { onQuizStart(); });
    // This handler only reports the outcome. With 300 points each, the game is logged as tied;
    // unlike in a level-up game, a tie is not a loss.
    on("quiz.ended", [this](const Event& event) {
        const int player = intOf(event.getData(), "playerPoints");
        const int opponent = intOf(event.getData(), "opponentPoints");
        logAnalytics(opponent < player    ? "zv_played_random_won"
                     : opponent == player ? "zv_played_random_tied"
                                          : "zv_played_random_lost");
    });
    detectTransitionToBegun("QSResultScreenState", [this](void*) { onResultScreenBegun(); });
    // Tells the join that the screen has arrived. The animation starts when the server has also
    // accepted the result, whichever comes first.
    detectTransitionToEnd("QSResultScreenState", [this](void*) {
        if (resultShownJoin) resultShownJoin(nullptr);
    });
    on("show.result.animation", [this](const Event&) { showResult(); });
    // Ignored on other screens, so that a late event does not hide a busy overlay shown there for
    // another reason.
    on("resultsScreen.hideHourglass", [this](const Event&) {
        if (getCurrentScreenName() != "QSResultScreenState") return;
        if (ScreenSet* ctrls = screenSet()) ctrls->get<BusyScreenCtrl>().hide();
    });
    detectTransitionToBegun("QSNextActionLoggedInScreenState",
                            [this](void*) { runOnMainThread([this] { onNextActionScreenBegun(); }); });
}

std::string SingleGameScenario::assetQuizFile(const std::string& order, int played) {
    char name[100];
    // With the order "31524", played 2 picks '5' and gives "getGame_-5_iphone5.json". A number
    // outside the order, such as 5 or -1, falls back to '1' instead of reading past the string.
    const char number = played >= 0 && played < static_cast<int>(order.size()) ? order[played] : '1';
    std::snprintf(name, sizeof name, "getGame_-%c_iphone5.json", number);
    return name;
}

void SingleGameScenario::onStart() {
    makeTransition("OpponentMatchingScreenState");
    // The quiz is chosen only after the opponents are there, since they are put on the matching
    // screen first.
    models()->singleGame.loadMatchedOpponents(whileAlive([this] { onOpponentsReady(); }));
}

void SingleGameScenario::onOpponentsReady() {
    sendEvent("matchingScreen.showOpponents", models()->singleGame.getMatchedOpponentsData());
    sendEvent("start.loading.game");
    // Set ahead of the asset load and withdrawn below, or in the load's failure callback, when the
    // quiz comes from elsewhere.
    assetQuizUsed = true;
    cachedQuizUsed = false;
    // Counts 0 to 4 give a guest an asset quiz; from 5 on, or once authorized, the player gets the
    // stock or the server.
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
        // The drawn order is stored at once, so that the following asset games walk through the
        // same order and do not repeat a quiz.
        order = drawAssetOrder();
        settings()->setStringForKey(kAssetOrderKey, order);
    }
    // The caller has checked that the count is below 5; a negative stored count is treated as the
    // first game.
    const int played = settings()->getIntegerForKey(kAssetGamesKey, 0);
    const std::string file = assetQuizFile(order, played < 0 ? 0 : played);
    sendEvent("hardcoded.quiz.load");
    models()->singleGame.loadHardcodedQuiz(file, whileAlive([this] { onQuizReady(); }), whileAlive([this, file] {
                                               // The game goes on with a quiz from elsewhere.
                                               ZV_LOG("--- single game: asset quiz %s failed, another source",
                                                      file.c_str());
                                               // Without this the game would be counted as an asset
                                               // game in onQuestionScreenShown, although its quiz
                                               // came from another source.
                                               assetQuizUsed = false;
                                               loadStockOrServerQuiz();
                                           }));
}

void SingleGameScenario::loadStockOrServerQuiz() {
    // The last quiz handed out goes first, so that the check below sees the stock without it.
    removeLastStockQuiz();
    if (!CachedQuizzesCtrl::getInstance()->isQuizesCached()) {
        loadServerQuiz();
        return;
    }
    // The "0" is sent to the server as isLevelUp. The event is handled by this scenario's own
    // onStockQuizUpdated, which checks that the load was not cancelled meanwhile.
    loadStockQuiz("0", [this](const ApiObject& game) {
        sendEvent("cached.quiz.updated", game);
        ApiObject done;
        done["percentage"] = 3;
        sendEvent("matchingScreen.showPictures.usePictures.setProgress", done);
    });
}

void SingleGameScenario::loadServerQuiz() {
    models()->singleGame.load(whileAlive([this] {
        sendEvent("end.loading.game");
        onQuizReady();
    }));
}

void SingleGameScenario::onStockQuizUpdated(const ApiObject& game) {
    // A quiz whose load was cancelled is dropped here; the check itself takes care of the way
    // home.
    if (!isAwaitedStockQuiz(game)) return;
    models()->singleGame.loadQuizFromCache(game, whileAlive([this] {
                                               sendEvent("end.loading.game");
                                               onQuizReady();
                                           }));
}

// Every source of a quiz ends here. The opponent and quiz are set before the stop event, because
// the question screen reads them.
void SingleGameScenario::onQuizReady() {
    models()->opponentProfile.set(models()->singleGame.getOpponentData());
    models()->quiz.set(models()->singleGame.getQuizData());
    sendEvent("matchingScreen.showOpponents.stop");
}

void SingleGameScenario::onQuestionScreenBegun() { countGameAndKeepAnswersForTutorial(); }

void SingleGameScenario::onQuestionScreenShown() {
    showPowerUpsAndTutorial();
    // Counted only when the question screen has appeared, so an asset quiz given up while loading
    // is offered again. A count going from 0 to 1 makes the next asset game use the second digit
    // of the stored order.
    if (assetQuizUsed) settings()->setIntegerForKey(kAssetGamesKey, settings()->getIntegerForKey(kAssetGamesKey, 0) + 1);
}

void SingleGameScenario::onQuizStart() {
    // Taken first because both the stock removal and the first-game notice need it.
    const std::string quizId = stringOf(models()->singleGame.getQuizData(), "id");
    CachedQuizzesCtrl* stock = CachedQuizzesCtrl::getInstance();
    if (cachedQuizUsed) stock->removeQuiz(quizId);
    Config* config = Config::getInstance();
    // Both the profile and the stored setting must say that no game was started yet, so the notice
    // is not repeated on this device while the profile is still out of date.
    if (models()->playerProfile.isFirstStartWithGame() && !config->isFirstGameWasStarted()) {
        // Marked first: a failed notice is not sent again.
        config->setFirstGameWasStarted(true);
        ApiObject args;
        args["sid"] = Session::getSid();
        args["idQuiz"] = quizId;
        args["timestamp"] = std::to_string(Lib::getTimestampInMillis());
        serverApi().call("Game", "setFirstGameStarted", args, [](const ApiObject&) {}, Callback());
    }
    // Comes after the removal, so the refill starts from a stock that no longer has the quiz being
    // played.
    stock->preload();
}

void SingleGameScenario::onResultScreenBegun() {
    // Noted before the result is known.
    levelUpActiveAtResult = models()->playerProfile.isLevelUpActive();
    // The total before this game's points: takeUpdatedProfile later replaces the profile, and the
    // limited transfer has to count up from the old value.
    totalPointsAtResult = models()->playerProfile.getTotalPoints();
    sendResult();
}

void SingleGameScenario::showResult() {
    if (getCurrentScreenName() != "QSResultScreenState") {
        ZV_LOG("show.result.animation CurrentScreenStateName != QSResultScreenState");
        return;
    }
    ScreenSet* ctrls = screenSet();
    if (!ctrls) return;
    models()->games.loadNewWinLoseImages();
    GameSingleModel& game = models()->singleGame;
    Profile& player = models()->playerProfile;
    // Must come before the cases below: they compare the player's new state with the one noted in
    // onResultScreenBegun.
    takeUpdatedProfile();
    const GameSingleResultModel& result = game.getResultsData();
    // Four cases, tested in this order: a player without the level-up game who reached a level
    // gets the message first; a player already in level-up mode gets the plain transfer; a player
    // whom this result put into the mode gets the capped transfer and the offer; anyone else gets
    // the plain transfer.
    if (player.isWithoutLevelUp() && result.isLevelUpAchieved()) {
        showNewLevelMessage([this] { transferPlain(); }, false);
    } else if (levelUpActiveAtResult) {
        // Already in level-up mode before this game: its points count as
        // usual and the game ends as any other.
        transferPlain();
    } else if (player.isLevelUpActive()) {
        // The total noted earlier is passed with the limit, since the profile already holds the
        // new one. The level-up is offered when the capped transfer has finished, and the recount
        // is handed on as what follows the offer.
        ctrls->get<QSResultScreenCtrl>().transferResultPointsAndShowBonusesLimited(
            result.getAnswersPoints(), totalPointsAtResult, kTotalLimit, result.getBonuses(), overflowPoints,
            overflowBonuses, whileAlive([this] { offerLevelUp([this] { recountAfterLevelUp(); }); }));
    } else {
        transferPlain();
    }
}

// Shows the points without a cap and moves on when the bonuses are done. The result is read again
// here because this can run long after showResult, once a message box is closed.
void SingleGameScenario::transferPlain() {
    ScreenSet* ctrls = screenSet();
    if (!ctrls) return;
    const GameSingleResultModel& result = models()->singleGame.getResultsData();
    ctrls->get<QSResultScreenCtrl>().transferResultPointsAndShowBonuses(result.getAnswersPoints(), result.getBonuses(),
                                                                 whileAlive([this] { showNextScreen(); }));
}

void SingleGameScenario::recountAfterLevelUp() {
    // What follows the dialog: the total after the level-up, less the bonuses.
    int bonusPoints = 0;
    for (const QuizBonusModel& bonus : overflowBonuses) bonusPoints += bonus.points;
    // With a total of 10,400 and bonuses of 150 and 50, 10,200 is left. Without bonuses it is the
    // whole total.
    overflowPoints = models()->playerProfile.getTotalPoints() - bonusPoints;
}

void SingleGameScenario::showNextScreen() {
    const Profile& player = models()->playerProfile;
    // A player with any auth level goes on to the next action. A guest is asked to log in instead,
    // on the hard or the soft login screen as the profile says.
    if (player.getAuthLevel() != 0)
        makeTransition("QSNextActionLoggedInScreenState");
    else if (player.isNeedShowHardLoginScreen())
        makeTransition("QSLoginHardScreenState");
    else
        makeTransition("QSLoginSoftScreenState");
}

void SingleGameScenario::onNextActionScreenBegun() {
    ScreenSet* ctrls = screenSet();
    if (!ctrls) return;
    QSNextActionLoggedInScreenCtrl& screen = ctrls->get<QSNextActionLoggedInScreenCtrl>();
    // By now the profile is the updated one, so this also holds for a player whom this very game
    // brought into level-up mode.
    if (models()->playerProfile.isLevelUpActive()) {
        screen.setMode(2);
        return;
    }
    screen.setMode(1);
    screen.showKeepGoing();
}

}  // namespace zv
