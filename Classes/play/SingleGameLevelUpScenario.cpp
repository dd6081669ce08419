/*
 * Runs a level-up game by events, from the matching screen to the next-action screen. The start
 * picks a stock quiz or the server's level-up quiz; both paths meet in onQuizReady, which fills
 * the opponent and quiz models before the picture wheel is told to stop. The wheel's ended event
 * opens the question screen, and the end of the quiz settles the level locally. The result phase
 * then takes the server's profile and compares it with the mode noted at the end of the quiz, so
 * that note must be made before the mode changes.
 */
#include "play/SingleGameLevelUpScenario.h"

#include "game/models/ModelsCtrl.h"
#include "core/log/ZVLog.h"
#include "game/cache/CachedQuizzesCtrl.h"
#include "quizscreens/QSQuestionScreenCtrl.h"
#include "screens/root/ScreenSet.h"
#include "quizscreens/OpponentMatchingScreenCtrl.h"
#include "quizscreens/QSNextActionLoggedInScreenCtrl.h"
#include "quizscreens/QSResultScreenCtrl.h"

#include <utility>

namespace zv {

SingleGameLevelUpScenario::SingleGameLevelUpScenario() {
    // Built here so that the matching screen has a record to show before a quiz is loaded; the
    // stock path builds it again later.
    character = characterRecord();
    on("game.single.start", [this](const Event&) { onStart(); });
    on("cached.quiz.updated", [this](const Event& event) { onStockQuizUpdated(event.getData()); });
    detectTransitionToBegun("OpponentMatchingScreenState", [this](void*) {
        runOnMainThread([this] {
            if (ScreenSet* ctrls = screenSet()) ctrls->get<OpponentMatchingScreenCtrl>().setMode(1);
            sendEvent("matchingScreen.showPictures.usePictures", character);
        });
    });
    // Stopping the wheel does not change the screen by itself: the move to the questions waits for
    // this event.
    on("matchingScreen.showPictures.usePictures.ended",
       [this](const Event&) { runOnMainThread([this] { makeTransition("QSQuestionScreenState"); }); });
    detectTransitionBegun("OpponentMatchingScreenState", "QSQuestionScreenState",
                          [this](void*) { countGameAndKeepAnswersForTutorial(); });
    detectTransitionEnd("OpponentMatchingScreenState", "QSQuestionScreenState",
                        [this](void*) { runOnMainThread([this] { onQuestionScreenShown(); }); });
    on("quiz.start", [this](const Event&) { onQuizStart(); });
    on("quiz.ended", [this](const Event& event) { onQuizEnded(event.getData()); });
    detectTransitionToBegun("QSResultScreenState", [this](void*) { sendResult(); });
    // One of the two calls the join waits for; the other comes with the server's reply in
    // sendResult. The join is created as the transition begins, so it is there when the transition
    // ends.
    detectTransitionToEnd("QSResultScreenState", [this](void*) {
        if (resultShownJoin) resultShownJoin(nullptr);
    });
    on("show.result.animation", [this](const Event&) { showResult(); });
    detectTransitionToBegun("QSNextActionLoggedInScreenState",
                            [this](void*) { runOnMainThread([this] { onNextActionScreenBegun(); }); });
}

ApiObject SingleGameLevelUpScenario::characterRecord() {
    ApiObject record;
    record["id"] = 0;
    record["nickname"] = "Zevolant";
    record["image"] = "zevolant-avatar.png";
    // Without models the level is left empty rather than failing.
    record["level"] = models() ? models()->playerProfile.getLevelStr() : std::string();
    record["compatibility"] = 99;
    return record;
}

std::string SingleGameLevelUpScenario::triesText(int triesLeft, const std::string& hoursLeft,
                                                 const std::string& minutesLeft) {
    // With no tries left, "5" and "12" give "You can try again in 5 hours and 12 minutes". With 2
    // tries left the minutes are not used: "You have 2 more chances to beat the Zevolant in the
    // next 5 hours".
    if (triesLeft <= 0)
        return "You have run out of chances to beat the Zevolant today. You can try again in " + hoursLeft +
               " hours and " + minutesLeft + " minutes";
    return "You have " + std::to_string(triesLeft) + " more chances to beat the Zevolant in the next " + hoursLeft +
           " hours";
}

void SingleGameLevelUpScenario::onStart() {
    makeTransition("OpponentMatchingScreenState");
    sendEvent("start.loading.game");
    // Cleared for each start, and set again by loadStockQuiz. onQuizStart relies on it to decide
    // whether a stock quiz has to be removed.
    cachedQuizUsed = false;
    // Done before the stock is asked for quizzes, so that the one handed out last time is not
    // counted or picked again.
    removeLastStockQuiz();
    if (CachedQuizzesCtrl::getInstance()->isQuizesCached()) {
        // The "1" is sent to the server as isLevelUp. The updated quiz is published as an event
        // rather than used directly, and comes back through onStockQuizUpdated, where a cancelled
        // load is caught.
        loadStockQuiz("1", [this](const ApiObject& game) {
            ApiObject done;
            done["percentage"] = 3;
            sendEvent("matchingScreen.showPictures.usePictures.setProgress", done);
            sendEvent("cached.quiz.updated", game);
        });
        return;
    }
    // The first callback runs when the quiz is loaded. The second reports progress through a
    // pointer to an int, so it tests the lifetime itself and skips a null pointer.
    models()->singleGame.loadLevelUp(whileAlive([this] {
                                         sendEvent("end.loading.game");
                                         onQuizReady(character);
                                     }),
                                     [this, alive = lifetime()](void* percentage) {
                                         if (alive.expired() || !percentage) return;
                                         ApiObject progress;
                                         progress["percentage"] = *static_cast<int*>(percentage);
                                         sendEvent("matchingScreen.showPictures.usePictures.showProgress", progress);
                                     });
}

void SingleGameLevelUpScenario::onStockQuizUpdated(const ApiObject& game) {
    // A refusal has already sent the player home, or arranged for it, so nothing more is done
    // here.
    if (!isAwaitedStockQuiz(game)) return;
    models()->singleGame.loadQuizFromCache(game, whileAlive([this] {
                                               sendEvent("end.loading.game");
                                               // The level is read again: the profile may have changed.
                                               character = characterRecord();
                                               onQuizReady(character);
                                           }));
}

// Both models are filled before the stop event, because the question screen that follows reads the
// opponent and the quiz from them.
void SingleGameLevelUpScenario::onQuizReady(const ApiObject& opponent) {
    models()->opponentProfile.set(opponent);
    models()->quiz.set(models()->singleGame.getQuizData());
    sendEvent("matchingScreen.showPictures.usePictures.stop");
}

void SingleGameLevelUpScenario::onQuestionScreenShown() {
    const Profile& player = models()->playerProfile;
    // Only a count of exactly zero disables a power-up. The disabling events go out before the
    // power-ups are shown.
    if (player.getRemove2Count() == 0) sendEvent("player.powerup.remove2.disable");
    if (player.getCopyCatCount() == 0) sendEvent("player.powerup.copy_cat.disable");
    if (player.getDoubleDownCount() == 0) sendEvent("player.powerup.double_down.disable");
    showPowerUpsAndTutorial();
}

void SingleGameLevelUpScenario::onQuizStart() {
    CachedQuizzesCtrl* stock = CachedQuizzesCtrl::getInstance();
    // The used quiz leaves the stock before preload refills it, so it cannot be drawn for a later
    // game. A quiz from the server was never in the stock and is left alone.
    if (cachedQuizUsed) stock->removeQuiz(stringOf(models()->singleGame.getQuizData(), "id"));
    stock->preload();
}

void SingleGameLevelUpScenario::onQuizEnded(const ApiObject& data) {
    Profile& player = models()->playerProfile;
    // Noted before a win clears the mode below; showResult needs to know whether this game was
    // played for a level.
    levelUpActiveAtQuizEnd = player.isLevelUpActive();
    // Strictly more points beat the character; a tie is a lost try.
    if (intOf(data, "opponentPoints") < intOf(data, "playerPoints")) {
        player.setLevelUpActive(false);
        player.incLevel();
        // Logged after the level went up, so it names the level reached. A lost game adds one to
        // name the level that was tried: from level 4, both a win and a loss log 5.
        logAnalytics("zv_levelup_won", {{"level", std::to_string(player.getLevel())}});
    } else {
        logAnalytics("zv_levelup_lost", {{"level", std::to_string(player.getLevel() + 1)}});
    }
}

void SingleGameLevelUpScenario::showResult() {
    // The event comes after a server reply, and the player may have left the result screen by
    // then.
    if (getCurrentScreenName() != "QSResultScreenState") {
        ZV_LOG("show.result.animation CurrentScreenStateName != QSResultScreenState");
        return;
    }
    if (!screenSet()) return;
    models()->games.loadNewWinLoseImages();
    Profile& player = models()->playerProfile;
    // The server's profile replaces the level and mode changed locally in onQuizEnded, so it must
    // be taken before the mode is tested. When the reply has no profile, the local values decide.
    takeUpdatedProfile();
    // The new level is announced only when the mode was on at the end of the quiz and is off now.
    // If it is still on, the try was lost; if it was off before, this game won no level.
    if (player.isLevelUpActive() || !levelUpActiveAtQuizEnd) {
        transferThenNextAction();
        return;
    }
    // The server ended the level-up mode this game started in: won.
    showNewLevelMessage([this] { transferThenNextAction(); }, true);
}

void SingleGameLevelUpScenario::transferThenNextAction() {
    ScreenSet* ctrls = screenSet();
    if (!ctrls) return;
    const GameSingleResultModel& result = models()->singleGame.getResultsData();
    // A level-up game always ends on the next-action screen, guest or not.
    ctrls->get<QSResultScreenCtrl>().transferResultPointsAndShowBonuses(
        result.getAnswersPoints(), result.getBonuses(),
        whileAlive([this] { makeTransition("QSNextActionLoggedInScreenState"); }));
}

// The level-up mode still being on means the character was not beaten, so the tries left are told.
// Otherwise the keep-going part is shown, and a due review request selects a different mode of the
// screen.
void SingleGameLevelUpScenario::onNextActionScreenBegun() {
    ScreenSet* ctrls = screenSet();
    if (!ctrls) return;
    QSNextActionLoggedInScreenCtrl& screen = ctrls->get<QSNextActionLoggedInScreenCtrl>();
    const Profile& player = models()->playerProfile;
    if (player.isLevelUpActive()) {
        screen.setMode(2);
        screen.showText(triesText(player.getTriesLeft(), player.getHoursLeftStr(), player.getMinutesLeftStr()));
        return;
    }
    screen.setMode(player.getShowReviewRequest() ? 5 : 3);
    screen.showKeepGoing();
}

}  // namespace zv
