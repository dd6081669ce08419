/*
 * Holds the steps that both kinds of single game share: loading a stock quiz, starting the quiz
 * with or without the tutorial, the win/lose screen, sending the result and the new-level message.
 * The steps are joined by screen transitions and events, while the derived scenarios choose the
 * quiz and decide how the result is shown. The awaited quiz id ties a stock load to its
 * cancellation, and the stored outcome links the end of the quiz to the win/lose screen. Callbacks
 * that can come late are guarded by the scenario's lifetime, and UI work is handed to the main
 * thread where it may start elsewhere.
 */
#include "play/SingleGameScenarioCommon.h"

#include "account/session/Session.h"
#include "api/Api.h"
#include "game/models/ModelsCtrl.h"
#include "core/app/ZVAppCtrl.h"
#include "core/config/Config.h"
#include "core/flow/AsyncTools.h"
#include "core/log/ZVLog.h"
#include "core/native/FirebaseManager.h"
#include "game/cache/CachedQuizzesCtrl.h"
#include "quizscreens/QSQuestionScreenCtrl.h"
#include "screens/root/ScreenSet.h"
#include "screens/overlays/BusyScreenCtrl.h"
#include "quizscreens/OpponentMatchingScreenCtrl.h"
#include "quizscreens/QSResultScreenCtrl.h"
#include "quizscreens/QSWinLoseScreenCtrl.h"
#include "core/flow/ZVScreens.h"
#include "core/services/DialogsCtrl.h"

#include "engine/storage/UserDefault.h"

namespace zv {
namespace {

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

std::string quizIdOf(const ApiObject& game) {
    // A record without a quiz or without its id gives an empty string, so callers need not test
    // the keys themselves.
    return game.isKeySet("quiz") && game["quiz"].isKeySet("id") ? game["quiz"]["id"].getString() : std::string();
}

}  // namespace

// Subscribes to what both games need; the derived constructors add their own handlers, some for
// the same transitions and events.
SingleGameScenarioCommon::SingleGameScenarioCommon() {
    detectTransitionToBegun("QSQuestionScreenState", [this](void*) { onQuestionScreenBegun(); });
    detectTransitionEnd("OpponentMatchingScreenState", "QSQuestionScreenState",
                        [this](void*) { runOnMainThread([this] { onQuizScreenShown(); }); });
    on("question.player.powerup.copy_cat", [this](const Event&) {
        if (QSQuestionScreenCtrl* screen = questionScreen()) screen->showAlertInTV("Copying your opponent!");
    });
    on("quiz.ended", [this](const Event& event) { onQuizEnded(event.getData()); });
    detectTransitionEnd("QSQuestionScreenState", "QSWinLoseScreenState", [this](void*) { onWinLoseScreenShown(); });
    on("game.single.levelup.request", [this](const Event&) { onLevelUpRequest(); });
    // Shared by both games, subscribed here for the order's sake only.
    for (const char* cancel : {"back.button.pressed.on.load.quiz", "clear.on.resume", "network.fail.on.load.quiz"})
        on(cancel, [this](const Event&) { loadingQuizId.clear(); });
    // Finishes a return home that isAwaitedStockQuiz had to put off because a transition was
    // running. The flag is cleared before moving, so it works once.
    detectTransitionToEnd("OpponentMatchingScreenState", [this](void*) {
        if (!homeAfterMatchingScreen) return;
        homeAfterMatchingScreen = false;
        makeTransition("HomeScreenState");
    });
}

void SingleGameScenarioCommon::logAnalytics(const std::string& name, const std::map<std::string, std::string>& params) {
    // A set analytics hook takes the place of Firebase and gets one line of text. A won level-up
    // to level 5 becomes "zv_levelup_won level=5"; several parameters follow in key order, since
    // they come from a map.
    if (!analytics) {
        FirebaseManager::logEvent(name, params);
        return;
    }
    std::string line = name;
    for (const auto& [key, value] : params) line += " " + key + "=" + value;
    analytics(line);
}

// An Api given to the scenario is preferred; otherwise the shared instance is used.
Api& SingleGameScenarioCommon::serverApi() const { return api ? *api : *Api::getInstance(); }

void SingleGameScenarioCommon::removeLastStockQuiz() {
    // The id is kept in the stored settings, so a quiz handed out before the app was closed is
    // removed as well.
    const std::string last = settings()->getStringForKey(kLastStockQuizKey);
    if (!last.empty()) CachedQuizzesCtrl::getInstance()->removeQuiz(last);
}

// Takes a quiz from the stock, asks the server for its game data, writes that back to the stock
// and then calls onUpdated with it. isLevelUp is passed to the server as it is.
void SingleGameScenarioCommon::loadStockQuiz(const char* isLevelUp, std::function<void(const ApiObject&)> onUpdated) {
    cachedQuizUsed = true;
    sendEvent("cached.quiz.load");
    const std::string id = quizIdOf(CachedQuizzesCtrl::getInstance()->getCachedQuiz());
    // Stored before the request goes out: even if this load or game is never finished, the next
    // start removes the quiz from the stock.
    settings()->setStringForKey(kLastStockQuizKey, id);
    ApiObject args;
    args["sid"] = Session::getSid();
    args["idQuiz"] = id;
    args["isLevelUp"] = isLevelUp;
    serverApi().call(
        "Game", "getGameMetadataById", args,
        [this, alive = lifetime(), onUpdated = std::move(onUpdated)](const ApiObject& reply) {
            // The reply can come after the scenario is gone, so this must not be used before the
            // test.
            if (alive.expired()) return;
            ApiObject progress;
            progress["percentage"] = 1;
            sendEvent("matchingScreen.showPictures.usePictures.setProgress", progress);
            // Set before updateQuiz, because the event published from onUpdated is compared with
            // it. A cancel event arriving in between clears it, and the comparison then fails.
            loadingQuizId = quizIdOf(reply);
            // The callback captures this object by value, since the reply is only a reference
            // given to the call.
            ApiObject game = reply;
            CachedQuizzesCtrl::getInstance()->updateQuiz(game, whileAlive([game, onUpdated] { onUpdated(game); }),
                                                         whileAlive([this] {
                                                             ApiObject fail;
                                                             fail["code"] = -1;
                                                             sendEvent("Network.fail", fail);
                                                         }));
        },
        Callback());
}

// Compares the quiz with the one the last reply announced. If they differ, for instance because
// back was pressed and cleared the id, it sends the player home as well as returning false, so
// callers should simply return.
bool SingleGameScenarioCommon::isAwaitedStockQuiz(const ApiObject& game) {
    if (quizIdOf(game) == loadingQuizId) return true;
    ZVScreens* screens = ZVScreens::getInstance();
    // A new transition is not started while one is running; the flag leaves it to the handler in
    // the constructor, which goes home when the matching screen has arrived.
    if (screens && screens->isTransitionPerforming())
        homeAfterMatchingScreen = true;
    else
        makeTransition("HomeScreenState");
    return false;
}

void SingleGameScenarioCommon::countGameAndKeepAnswersForTutorial() {
    Config* config = Config::getInstance();
    config->incrementPlayedGames();
    if (!config->needShowPowerUpsTutorial()) return;
    ZV_LOG("--- single game: the power-ups tutorial is due");
    // The answers stay hidden while the tutorial is explained.
    if (QSQuestionScreenCtrl* screen = questionScreen()) screen->hideAnswersPanel();
}

void SingleGameScenarioCommon::showPowerUpsAndTutorial() {
    QSQuestionScreenCtrl* screen = questionScreen();
    if (!screen) return;
    // Independent of the tutorial: the player's power-ups are shown in either case, unless the
    // profile is without them.
    if (!models()->playerProfile.isWithoutPowerups()) screen->showLeftPowerUps();
    if (!Config::getInstance()->needShowPowerUpsTutorial()) return;
    // Set before the tutorial is shown, so that its button already has a listener. The quiz starts
    // from this button, because onQuizScreenShown holds the start back when the tutorial is due.
    screen->setButtonPowerUpsTutorialOkListener([this, alive = lifetime()](void*) {
        if (alive.expired()) return;
        if (QSQuestionScreenCtrl* s = questionScreen()) s->hidePowerUpsTutorial();
        sendEvent("quiz.start");
    });
    screen->showPowerUpsTutorial();
    sendEvent("block.pawerups");
}

void SingleGameScenarioCommon::sendResult() {
    // Publishes the animation event after two calls: one when the result screen has arrived, one
    // when the server has taken the result. It is created before the result is sent, so that even
    // an immediate reply finds it.
    resultShownJoin = AsyncTools::createWaitCallback(whileAlive([this] { sendEvent("show.result.animation"); }), 2);
    runOnMainThread([this] {
        ScreenSet* ctrls = screenSet();
        if (!ctrls) return;
        const Profile& player = models()->playerProfile;
        QSResultScreenCtrl& screen = ctrls->get<QSResultScreenCtrl>();
        screen.setTotalPoints(player.getTotalPointsStr());
        screen.setLeftPlayerAvatar(player.getAvatar());
        screen.setLeftPlayerLevel(player.getLevelStr());
        screen.setLeftPlayerNickname(player.getNickname());
    });
    // No other flow may send the player home while the result is in flight.
    lockHomeTransition(true);
    // Both outcomes release the home lock, or the player would stay locked in. Only success counts
    // towards the join, so a failed send does not start the result animation.
    models()->singleGame.sendQuizResult(whileAlive([this] {
                                            if (resultShownJoin) resultShownJoin(nullptr);
                                            lockHomeTransition(false);
                                        }),
                                        whileAlive([this] { lockHomeTransition(false); }));
}

void SingleGameScenarioCommon::takeUpdatedProfile() {
    const ApiObject& updated = models()->singleGame.getUpdatedProfile();
    // A missing or empty profile must not overwrite the player's own, so the values already held
    // stay in use.
    if (!updated.isObject() || updated.size() == 0) {
        ZV_LOG("--- single game: the result has no updated profile, the player's is kept");
        return;
    }
    models()->playerProfile.set(ApiObject(updated));
}

void SingleGameScenarioCommon::lockHomeTransition(bool locked) {
    // Never builds an app controller of its own (a game without the app).
    if (ZVAppCtrl* app = ZVAppCtrl::findInstance()) app->lockHomeTransition(locked);
}

void SingleGameScenarioCommon::showNewLevelMessage(std::function<void()> then, bool normalBackground) {
    Profile& player = models()->playerProfile;
    const std::string message = "Congratulations: you reached level " + player.getLevelStr() +
                                "! Your profile picture is updated with your new level number.";
    // Runs when the box is answered: restores the background if asked, puts the level on the
    // result screen and then carries on with the caller's next step. The lifetime guard drops it
    // when the scenario has gone in the meantime.
    auto pressed = whileAlive([this, then = std::move(then), normalBackground] {
        if (normalBackground) {
            if (ZVScreens* screens = ZVScreens::getInstance()) screens->fadeNormalBackground();
        }
        if (ScreenSet* ctrls = screenSet())
            ctrls->get<QSResultScreenCtrl>().setLeftPlayerLevel(models()->playerProfile.getLevelStr());
        then();
    });
    DialogsCtrl().showMessageBoxWithCallback("Congratulations", message, "", "Ok", "", DialogsCtrl::kShortFormTag,
                                             [pressed](int, NativeAlert::ButtonType) { pressed(nullptr); });
    // Marked as soon as the box is put up, without waiting for the answer.
    player.setLevelUpMessageShown(true);
}

std::string SingleGameScenarioCommon::levelUpWaitMessage(int hoursLeft, int minutesLeft) {
    std::string message = "You have exceeded the number of level-up attempts for today. You can try again in ";
    // Zero hours are left out: 2 and 30 give "2 hours and 31 minutes.", 1 and 0 give "1 hour and 1
    // minute.", and 0 and 59 give "59 minutes."
    if (hoursLeft > 1)
        message += std::to_string(hoursLeft) + " hours and ";
    else if (hoursLeft == 1)
        message += "1 hour and ";
    // The minutes left are rounded up, except that 59 stays 59.
    const int minutes = minutesLeft < 59 ? minutesLeft + 1 : minutesLeft;
    if (minutes >= 2)
        message += std::to_string(minutes) + " minutes.";
    else if (minutes == 1)
        message += "1 minute.";
    return message;
}

void SingleGameScenarioCommon::onQuestionScreenBegun() {
    runOnMainThread([this] {
        QSQuestionScreenCtrl* screen = questionScreen();
        if (!screen) return;
        const Profile& player = models()->playerProfile;
        screen->setLeftPlayerLevel(player.getLevelStr());
        screen->setLeftPlayerAvatar(player.getAvatar());
    });
    // Sent whether or not the question screen could be filled.
    sendEvent("quiz.prepare_for_two_players");
}

void SingleGameScenarioCommon::onQuizScreenShown() {
    if (QSQuestionScreenCtrl* screen = questionScreen()) {
        screen->showLeftPlayerNickname(models()->playerProfile.getNickname());
        screen->showRightPlayerNickname(models()->opponentProfile.getNickname());
    }
    // The matching screen is no longer in view at this point, so its avatars can be dropped.
    if (ScreenSet* ctrls = screenSet()) ctrls->get<OpponentMatchingScreenCtrl>().clearAvatars();
    // When the tutorial is due, its OK button starts the quiz.
    if (!Config::getInstance()->needShowPowerUpsTutorial()) sendEvent("quiz.start");
}

void SingleGameScenarioCommon::onQuizEnded(const ApiObject& data) {
    // Kept in members because the win/lose screen is filled later, after the transition and the
    // loading of pictures. With 450 to 300 won is set; with 300 each only tied is set; a loss
    // leaves both false.
    playerPoints = intOf(data, "playerPoints");
    opponentPoints = intOf(data, "opponentPoints");
    won = opponentPoints < playerPoints;
    tied = opponentPoints == playerPoints;
    runOnMainThread([this] {
        QSQuestionScreenCtrl* screen = questionScreen();
        if (!screen) return;
        screen->hideRightPowerUps(Callback());
        // The screen changes when the left power-ups have finished hiding; the right ones are
        // hidden alongside without being waited for. The win sound comes after the change has been
        // asked for, and only when there is an app controller to play it.
        screen->hideLeftPowerUps(whileAlive([this] {
            makeTransition("QSWinLoseScreenState");
            if (!won) return;
            if (ZVAppCtrl* app = ZVAppCtrl::findInstance()) app->audio.playSound(AudioController::kQuizWon);
        }));
    });
}

void SingleGameScenarioCommon::onWinLoseScreenShown() {
    // Without its pictures the screen still leads to the result.
    models()->games.getLoadedWinLoseImages(whileAlive([this] { fillWinLoseScreen(true); }), whileAlive([this] {
                                               ZV_LOG("--- win/lose screen: the pictures did not load, none shown");
                                               fillWinLoseScreen(false);
                                           }));
}

void SingleGameScenarioCommon::fillWinLoseScreen(bool withPicture) {
    // The player may have left while the pictures loaded.
    if (getCurrentScreenName() != "QSWinLoseScreenState") return;
    ScreenSet* ctrls = screenSet();
    if (!ctrls) return;
    QSWinLoseScreenCtrl& screen = ctrls->get<QSWinLoseScreenCtrl>();
    const GamesModel& games = models()->games;
    // Won is tested before tied, and what remains is a loss; the label below follows the same
    // order.
    const std::string picture = won    ? games.getWinImagePath()
                                : tied ? games.getTiedImagePath()
                                       : games.getLoseImagePath();
    if (withPicture) screen.showImage(picture);
    screen.setQuizResultLabel(won ? "You Won!" : tied ? "You tied" : "You lost");
    // The win/lose screen has no other way forward here: the timer leads to the result screen with
    // or without a picture.
    startTimer([this](float) { makeTransition("QSResultScreenState"); }, kWinLoseSeconds, "winLoseScreenTimeout");
}

void SingleGameScenarioCommon::onLevelUpRequest() {
    ScreenSet* ctrls = screenSet();
    if (ctrls) ctrls->get<BusyScreenCtrl>().show();
    // Captures nothing and looks the screens up when it runs, so both callbacks below can hold a
    // copy of it.
    auto hideBusy = [] {
        if (ScreenSet* c = screenSet()) c->get<BusyScreenCtrl>().hide();
    };
    // The server layer reports a failed reload; the overlay must not stay.
    models()->playerProfile.load(
        whileAlive([this, hideBusy] {
            // The overlay goes first, so that neither the started game nor the message box appears
            // beneath it.
            runOnMainThread([this, hideBusy] {
                hideBusy();
                const Profile& player = models()->playerProfile;
                // The tries are read from the freshly loaded profile. One try is enough to publish
                // the start event, which the derived scenario answers; with none, the player is
                // told how long to wait.
                if (player.getTriesLeft() >= 1) {
                    sendEvent("game.single.start");
                    return;
                }
                DialogsCtrl().showMessageBox(levelUpWaitMessage(player.getHoursLeft(), player.getMinutesLeft()), "");
            });
        }),
        whileAlive([this, hideBusy] {
            ZV_LOG("--- level-up request: the profile did not reload");
            runOnMainThread(hideBusy);
        }));
}

}  // namespace zv
