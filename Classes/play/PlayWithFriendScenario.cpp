/*
 * Runs a turn-based friend game from choosing the opponent to counting the points, driven by bus
 * events and screen transitions wired in the constructor. Starting or continuing loads a quiz
 * while the matching screen is up, and the question screen follows. When the quiz ends, the result
 * is sent, the games and tips are reloaded, and the state of the round leads to the waiting text
 * or the win/lose screen. Opening results sets up a gate that needs two calls, screen shown and
 * data refreshed, before counting starts. Points and flags kept in members link these steps.
 */
#include "play/PlayWithFriendScenario.h"

#include "game/models/ModelsCtrl.h"
#include "core/app/ZVAppCtrl.h"
#include "core/config/Config.h"
#include "core/flow/AsyncTools.h"
#include "core/log/ZVLog.h"
#include "core/native/FirebaseManager.h"
#include "quizscreens/QSQuestionScreenCtrl.h"
#include "screens/root/ScreenSet.h"
#include "screens/overlays/BusyScreenCtrl.h"
#include "screens/frame/FooterCtrl.h"
#include "screens/frame/HeaderCtrl.h"
#include "quizscreens/OpponentMatchingScreenCtrl.h"
#include "quizscreens/QSNextActionLoggedInScreenCtrl.h"
#include "quizscreens/QSNextActionLoggedInScreenView.h"
#include "quizscreens/QSResultScreenCtrl.h"
#include "quizscreens/QSWinLoseScreenCtrl.h"
#include "core/flow/ZVScreens.h"
#include "core/services/DialogsCtrl.h"
#include "ui/CommonButton.h"
#include "ui/text/LabelsTools.h"

#include "engine/text/Label.h"

namespace zv {

PlayWithFriendScenario::PlayWithFriendScenario() {
    on("game.with.friend.startnew", [this](const Event& event) { startNew(event.getData()); });
    detectTransitionToBegun("OpponentMatchingScreenState", [this](void*) { onMatchingScreenBegun(); });
    on("game.with.friend.continue", [this](const Event& event) { continueGame(event.getData()); });
    // The load callback asks the wheel to stop and does not change the screen itself; the question
    // screen opens on this event.
    on("matchingScreen.showPictures.usePictures.ended", [this](const Event&) {
        ApiObject to;
        to["to"] = "QSQuestionScreenState";
        sendEvent("screens.makeTransition", to);
    });
    detectTransitionBegun("OpponentMatchingScreenState", "QSQuestionScreenState",
                          [this](void*) { onQuestionScreenBegun(); });
    detectTransitionBegun("OpponentMatchingScreenState", "QSQuestionScreenState",
                          [this](void*) { countGameAndPrepareTutorial(); });
    detectTransitionEnd("OpponentMatchingScreenState", "QSQuestionScreenState",
                        [this](void*) { onQuestionScreenShown(); });
    // The record is taken out of the event before the setup is sent. The second event then carries
    // it to the scenario listening by that time, which has resultsPreloaded false and so loads the
    // results itself.
    on("game.with.friend.show_results", [this](const Event& event) {
        // Only the bus and the data: the setup replaces this object.
        const ApiObject record = event.getData();
        sendEvent("game.with.friend.setup");
        sendEvent("game.with.friend.show_results_of_declined_game", record);
    });
    on("game.with.friend.show_results.from_game_list",
       [this](const Event& event) { openResultsFromList(event.getData(), false); });
    on("game.with.friend.show_results.from_notification_open_app",
       [this](const Event& event) { openResultsFromList(event.getData(), true); });
    detectTransitionToBegun("QSWinLoseScreenState", [this](void*) { onWinLoseScreenBegun(); });
    detectTransitionToEnd("QSWinLoseScreenState", [this](void*) { onWinLoseScreenShown(); });
    detectTransitionToBegun("OpponentMatchingScreenState", [](void*) {
        if (ScreenSet* ctrls = screenSet()) ctrls->get<OpponentMatchingScreenCtrl>().setMode(1);
    });
    on("game.with.friend.show_results_of_declined_game", [this](const Event& event) { openResults(event.getData()); });
    on("show.result.animation", [this](const Event&) { countPoints(); });
    // One of the gate's two calls, made when the result screen has arrived. The other comes from
    // refreshChain once the data is in, and the two may come in either order.
    detectTransitionToEnd("QSResultScreenState", [this](void*) { callGate(); });
    detectTransitionToBegun("QSResultScreenState", [this](void*) { onResultScreenBegun(); });
    detectTransitionToBegun("QSNextActionLoggedInScreenState", [this](void*) { onNextActionScreenBegun(); });
    // The opener of a round has no recorded answers to copy yet, so the text promises a later
    // copy; the second player is told that it happens now.
    on("question.player.powerup.copy_cat", [this](const Event&) {
        if (QSQuestionScreenCtrl* screen = questionScreen())
            screen->showAlertInTV(isFirstGameInRound() ? "Will copy Opponent's answer when they play"
                                                       : "Copying your opponent!");
    });
    on("quiz.ended", [this](const Event& event) { onQuizEnded(event.getData()); });
    // The opener of a round comes this way, straight from the questions. The path through the
    // result screen clears the cache in onResultScreenBegun instead.
    detectTransitionBegun("QSQuestionScreenState", "QSNextActionLoggedInScreenState", [this](void*) {
        runOnMainThread([this] {
            if (ScreenSet* ctrls = screenSet()) {
                ctrls->get<QSNextActionLoggedInScreenCtrl>().showText(kWaitingText);
                // No result screen came before to hand its total over.
                ctrls->get<QSNextActionLoggedInScreenCtrl>().setTotalPoints(models()->playerProfile.getTotalPointsStr());
            }
            models()->friendGame.clearCache();
        });
    });
    // The button belongs to the screen and not to this object, so a press after the scenario is
    // gone must do nothing; whileAlive sees to that.
    if (QSQuestionScreenCtrl* screen = questionScreen())
        screen->setButtonPowerUpsTutorialOkListener(whileAlive([this] { onTutorialClosed(); }));
}

// Reads the model's state on each call and stores nothing, so the answer can change during a game.
// onQuizEnded asks after the result was sent and the games were reloaded.
bool PlayWithFriendScenario::isFirstGameInRound() {
    const GameModel::State state = models()->friendGame.getState();
    return state == GameModel::Creating || state == GameModel::Wait;
}

void PlayWithFriendScenario::logAnalytics(const std::string& name) {
    if (analytics)
        analytics(name);
    else
        FirebaseManager::logEvent(name, {});
}

// Entries ---------------------------------------------------------------

void PlayWithFriendScenario::takeOpponent(const FriendModel& opponent) {
    // A win/lose timer of an earlier game must not reach this one.
    stopTimer("winLoseScreenTimeout");
    // Two places hold the opponent from here on: this copy serves the matching screen and the
    // start of a new game, and opponentProfile gives the question screen its nickname.
    opponentFriend = opponent;
    models()->opponentProfile.set(opponentFriend);
}

// Ends the loading that startNew or continueGame announced, then asks the matching wheel to stop,
// which is the way on to the question screen.
Callback PlayWithFriendScenario::loadedCallback() {
    return whileAlive([this] {
        sendEvent("end.loading.game");
        sendEvent("matchingScreen.showPictures.usePictures.stop");
    });
}

// Written out in full because whileAlive drops the argument, and here the argument is the value: a
// pointer to an int, read during the call. A null pointer sends no progress.
Callback PlayWithFriendScenario::progressCallback() {
    return [this, alive = std::weak_ptr<int>(life)](void* percentage) {
        if (alive.expired() || !percentage) return;
        ApiObject progress;
        progress["percentage"] = *static_cast<int*>(percentage);
        sendEvent("matchingScreen.showPictures.usePictures.showProgress", progress);
    };
}

void PlayWithFriendScenario::startNew(const ApiObject& friendRecord) {
    FriendModel opponent;
    opponent.set(friendRecord);
    // Must come before the transition, since onMatchingScreenBegun reads opponentFriend to fill
    // the wheel.
    takeOpponent(opponent);
    sendEvent("quiz.prepare_for_one_player");
    makeTransition("OpponentMatchingScreenState");
    sendEvent("start.loading.game");
    models()->friendGame.startNew(opponentFriend.getId(), loadedCallback(), progressCallback());
}

void PlayWithFriendScenario::continueGame(const ApiObject& gameRecord) {
    GameModel& game = models()->friendGame;
    // The record goes into the model first, because the opponent is then read from that same game
    // and the quiz is loaded for it.
    game.setGameData(gameRecord);
    takeOpponent(game.getOpponent());
    sendEvent("quiz.prepare_for_two_players");
    ApiObject to;
    to["to"] = "OpponentMatchingScreenState";
    sendEvent("screens.makeTransition", to);
    sendEvent("start.loading.game");
    game.loadNextQuiz(loadedCallback(), progressCallback());
}

// Relies on takeOpponent having run. The level is sent as text, while the compatibility is a fixed
// 99 for a friend and not computed.
void PlayWithFriendScenario::onMatchingScreenBegun() {
    ApiObject entry;
    entry["nickname"] = opponentFriend.getNickname();
    entry["image"] = opponentFriend.getAvatar();
    entry["level"] = std::to_string(opponentFriend.getLevel());
    entry["compatibility"] = 99;
    sendEvent("matchingScreen.showPictures.usePictures", entry);
}

// The question screen ---------------------------------------------------

void PlayWithFriendScenario::onQuestionScreenBegun() {
    runOnMainThread([this] {
        QSQuestionScreenCtrl* screen = questionScreen();
        if (!screen) return;
        const Profile& player = models()->playerProfile;
        screen->setLeftPlayerLevel(player.getLevelStr());
        screen->setLeftPlayerAvatar(player.getAvatar());
        // The friend has no score before playing.
        if (isFirstGameInRound()) screen->setRightPlayerScoreVisible(false);
    });
    // The round's data and the quiz model must both be in place before quiz.start, which follows
    // later, from onQuestionScreenShown or from the tutorial's button.
    GameModel& game = models()->friendGame;
    ApiObject round;
    round = game.getGameRoundData();
    sendEvent("quiz.init.with_friend", round);
    models()->quiz.set(game.getQuizData());
}

// Asked twice in a game, when the transition to the question screen begins and when it ends. A
// game without power-ups has nothing to teach, whatever the config says.
bool PlayWithFriendScenario::tutorialDue() {
    return Config::getInstance()->needShowPowerUpsTutorial() && !models()->friendGame.isWithoutPowerUps();
}

void PlayWithFriendScenario::countGameAndPrepareTutorial() {
    Config::getInstance()->incrementPlayedGames();
    if (!tutorialDue()) return;
    // Hidden while the screen is still coming in, so that the answers do not show ahead of the
    // tutorial.
    if (QSQuestionScreenCtrl* screen = questionScreen()) screen->hideAnswersPanel();
}

void PlayWithFriendScenario::onQuestionScreenShown() {
    QSQuestionScreenCtrl* screen = questionScreen();
    if (screen) {
        // Both the player's profile and the game have to permit power-ups; either one being
        // without them keeps the buttons from being shown here.
        if (!models()->playerProfile.isWithoutPowerups() && !models()->friendGame.isWithoutPowerUps())
            screen->showLeftPowerUps();
        screen->showLeftPlayerNickname(models()->playerProfile.getNickname());
        screen->showRightPlayerNickname(models()->opponentProfile.getNickname());
    }
    if (ScreenSet* ctrls = screenSet()) ctrls->get<OpponentMatchingScreenCtrl>().clearAvatars();
    // Without a screen there is no tutorial button to press, so the quiz is started at once rather
    // than left waiting for it.
    if (!tutorialDue() || !screen) {
        sendEvent("quiz.start");
        return;
    }
    // Set again: another game may have taken the button since.
    screen->setButtonPowerUpsTutorialOkListener(whileAlive([this] { onTutorialClosed(); }));
    screen->showPowerUpsTutorial();
    // PowerUpsScenario refuses the player's requests from here until question.start lifts the
    // block. The quiz itself waits for onTutorialClosed to send quiz.start.
    sendEvent("block.pawerups");
}

void PlayWithFriendScenario::onTutorialClosed() {
    if (QSQuestionScreenCtrl* screen = questionScreen()) screen->hidePowerUpsTutorial();
    sendEvent("quiz.start");
}

// The end of the quiz ---------------------------------------------------

void PlayWithFriendScenario::showBusy(bool shown) {
    ScreenSet* ctrls = screenSet();
    if (!ctrls) return;
    if (shown)
        ctrls->get<BusyScreenCtrl>().show();
    else
        ctrls->get<BusyScreenCtrl>().hide();
}

void PlayWithFriendScenario::lockHomeTransition(bool locked) {
    if (ZVAppCtrl* app = ZVAppCtrl::findInstance()) app->lockHomeTransition(locked);
}

// `done` needs two successes. If the games load and the tips fail, the count stops at one of two,
// `done` does not run, and `failed` takes the overlay away.
void PlayWithFriendScenario::reloadGamesAndTips(std::function<void()> done) {
    // Both loads, each with its own failure: the overlay must not stay.
    Callback both = AsyncTools::createWaitCallback(whileAlive(std::move(done)), 2);
    auto failed = whileAlive([this] {
        ZV_LOG("--- game with a friend: the games or the tips did not reload");
        showBusy(false);
    });
    models()->games.load(both, failed);
    models()->tips.load(both, failed);
}

void PlayWithFriendScenario::onQuizEnded(const ApiObject& data) {
    // Stored before anything is sent, because the win/lose handlers read these points much later,
    // when the event's data is gone.
    winLosePlayerPoints = intOf(data, "playerPoints");
    winLoseOpponentPoints = intOf(data, "opponentPoints");
    // False makes onNextActionScreenBegun offer the way home; openResults sets it to true, and the
    // same screen then offers another game with the friend.
    resultsShown = false;
    showBusy(true);
    models()->friendGame.sendQuizResult(
        whileAlive([this] {
            // The reload waits for the result to be sent, so that the reloaded games can already
            // include it.
            reloadGamesAndTips([this] {
                runOnMainThread([this] {
                    // The opener of a round has no opponent's score to compare with and goes to
                    // the waiting text. The second player has both scores and goes to the win/lose
                    // screen.
                    if (isFirstGameInRound()) {
                        showBusy(false);
                        makeTransition("QSNextActionLoggedInScreenState");
                    } else {
                        // The overlay stays until the win/lose picture is in
                        // or the result screen comes.
                        makeTransition("QSWinLoseScreenState");
                    }
                });
            });
        }),
        whileAlive([this] {
            ZV_LOG("--- game with a friend: the quiz result was not sent");
            showBusy(false);
        }));
}

void PlayWithFriendScenario::onNextActionScreenBegun() {
    ScreenSet* ctrls = screenSet();
    if (!ctrls) return;
    QSNextActionLoggedInScreenCtrl& screen = ctrls->get<QSNextActionLoggedInScreenCtrl>();
    if (!resultsShown) {
        screen.setMode(QSNextActionLoggedInScreenCtrl::kReturnHome);
    } else {
        screen.setMode(QSNextActionLoggedInScreenCtrl::kPlayFriendAgain);
        const ApiObject record = models()->friendGame.getGameData();
        // Both keys are checked before they are read; a record without the friend or the name
        // gives an empty name.
        const std::string name =
            record.isKeySet("friend") && record["friend"].isKeySet("userName") ? record["friend"]["userName"].getString()
                                                                               : std::string();
        // This label serves as a ruler and is not put on the screen. It gets the button's font so
        // that the measured width matches what the button will draw.
        engine::Label* label = engine::Label::create();
        Config::getInstance()->fonts.buttonFont.configureLabel(label);
        // Stays 0 when there is no view or no main button, and that selects the text without
        // fitting below.
        float width = 0;
        if (ScreenSet* v = screenSet()) {
            if (CommonButton* button = v->get<QSNextActionLoggedInScreenView>().getMainButton())
                width = button->getAnswerLabelWidth();
        }
        if (width > 0) {
            // A label width of 200 leaves 190 for "Play " and the name. The fitted string is read
            // back from the label, and " again" is added afterwards, so the fitting cannot cut off
            // that last word.
            LabelsTools::fitLabel(*label, 0.95f * width, "Play " + name);
            screen.setButtonText(label->getString() + " again");
        } else {
            // No screen built: nothing to measure against.
            screen.setButtonText("Play " + name + " again");
        }
    }
    screen.setText("");
}

// Serves the way from the quiz and the way from the games list, both of which set the two points
// before they ask for the transition. With 300 to 250 the player has won, with 250 to 250 it is a
// tie. The analytics event goes out before the screens are looked up, so it does not depend on
// them.
void PlayWithFriendScenario::onWinLoseScreenBegun() {
    const int p = winLosePlayerPoints;
    const int o = winLoseOpponentPoints;
    const char* label = p == o ? "You tied" : p > o ? "You Won!" : "You lost";
    logAnalytics(p == o  ? "zv_played_with_friend_tied"
                 : p > o ? "zv_played_with_friend_won"
                         : "zv_played_with_friend_lost");
    ScreenSet* ctrls = screenSet();
    if (!ctrls) return;
    QSWinLoseScreenCtrl& screen = ctrls->get<QSWinLoseScreenCtrl>();
    screen.setQuizResultLabel(label);
    screen.setPlayersPanelPoints(p, o);
    screen.setLeftPlayer(models()->playerProfile);
    screen.setRightPlayer(models()->friendGame.getOpponent());
}

void PlayWithFriendScenario::onWinLoseScreenShown() {
    // Success and failure both end in showWinLosePicture, because that also hides the overlay and
    // starts the timer towards the results; without pictures just the image is left out.
    models()->games.getLoadedWinLoseImages(whileAlive([this] { showWinLosePicture(true); }), whileAlive([this] {
                                               ZV_LOG("--- win/lose screen: the pictures did not load, none shown");
                                               showWinLosePicture(false);
                                           }));
}

void PlayWithFriendScenario::showWinLosePicture(bool withPicture) {
    // The pictures may arrive after the player has moved on, for example through the one-round
    // scenario's hand-off after 2 s. A late call then plays no sound and starts no timer.
    if (getCurrentScreenName() != "QSWinLoseScreenState") return;
    showBusy(false);
    const int p = winLosePlayerPoints;
    const int o = winLoseOpponentPoints;
    if (withPicture) {
        const GamesModel& games = models()->games;
        const std::string picture = p == o  ? games.getTiedImagePath()
                                    : p > o ? games.getWinImagePath()
                                            : games.getLoseImagePath();
        if (ScreenSet* ctrls = screenSet()) ctrls->get<QSWinLoseScreenCtrl>().showImage(picture);
    }
    // Depends on the points alone, so a win is heard even when the pictures did not load.
    if (p > o) {
        if (ZVAppCtrl* app = ZVAppCtrl::findInstance()) app->audio.playSound(AudioController::kQuizWon);
    }
    // takeOpponent stops this timer by its name, so the two strings must stay equal. The game's
    // data is read when the timer fires, not when it is set.
    startTimer(
        [this](float) { sendEvent("game.with.friend.show_results_of_declined_game", models()->friendGame.getGameData()); },
        kWinLoseSeconds, "winLoseScreenTimeout");
}

void PlayWithFriendScenario::openResultsFromList(const ApiObject& record, bool fromNotification) {
    models()->friendGame.setGameData(record);
    // The results are loaded here, ahead of the win/lose screen that needs their points, so
    // onResultScreenBegun goes straight to the refresh and does not load them again.
    resultsPreloaded = true;
    if (!fromNotification) showBusy(true);
    // On success the lock is kept through the win/lose screen; the result screen sets it again and
    // refreshChain releases it. On failure it is released here.
    lockHomeTransition(true);
    models()->friendGame.loadGameResults(whileAlive([this, fromNotification] {
                                             const GameWithFriendResultModel& results =
                                                 models()->friendGame.getResultsData();
                                             // Set before the transition, as onWinLoseScreenBegun
                                             // takes the label and the panel from these two
                                             // members.
                                             winLosePlayerPoints = results.getPlayerPoints();
                                             winLoseOpponentPoints = results.getOpponentsPoints();
                                             makeTransition("QSWinLoseScreenState");
                                             if (!fromNotification) {
                                                 if (ScreenSet* ctrls = screenSet()) {
                                                     ctrls->get<FooterCtrl>().getBottomMenuCtrl().hide();
                                                     ctrls->get<HeaderCtrl>().hide();
                                                 }
                                             }
                                             showBusy(false);
                                         }),
                                         whileAlive([this, fromNotification] {
                                             ZV_LOG("--- game with a friend: the results did not load");
                                             showBusy(false);
                                             lockHomeTransition(false);
                                             // A start from a notification goes to the home screen
                                             // when the results fail to load; from the games list
                                             // the player stays on the current screen.
                                             if (fromNotification) makeTransition("HomeScreenState");
                                         }));
}

// The result screen -----------------------------------------------------

void PlayWithFriendScenario::openResults(const ApiObject& record) {
    resultsShown = true;
    models()->friendGame.setGameData(record);
    // Made before the transition, because the screen's arrival is one of the two calls it waits
    // for. Each opening gets a new gate, so calls counted for earlier results do not carry over.
    resultAnimationGate =
        AsyncTools::createWaitCallback(whileAlive([this] { sendEvent("show.result.animation"); }), 2);
    makeTransition("QSResultScreenState");
}

void PlayWithFriendScenario::onResultScreenBegun() {
    // The round's hand-off may have replaced the scenario that waited for
    // the win/lose pictures to take the overlay away.
    showBusy(false);
    models()->singleGame.clearCache();
    models()->friendGame.clearCache();
    const Profile& player = models()->playerProfile;
    if (ScreenSet* ctrls = screenSet()) {
        QSResultScreenCtrl& screen = ctrls->get<QSResultScreenCtrl>();
        screen.setTotalPoints(player.getTotalPointsStr());
        screen.setLeftPlayerAvatar(player.getAvatar());
        screen.setLeftPlayerLevel(player.getLevelStr());
        screen.setLeftPlayerNickname(player.getNickname());
    }
    // Remembered now because countPoints overwrites the profile with the one in the results. It
    // needs the earlier state to see whether a level-up has just begun, and the earlier total to
    // count from.
    levelUpActiveAtResult = player.isLevelUpActive();
    totalPointsAtResult = player.getTotalPoints();
    lockHomeTransition(true);
    if (resultsPreloaded) {
        refreshChain();
        return;
    }
    models()->friendGame.loadGameResults(whileAlive([this] { refreshChain(); }), whileAlive([this] {
                                             ZV_LOG("--- result screen: the friend game's results did not load");
                                             lockHomeTransition(false);
                                         }));
}

// Loads the tips and then the games, one after the other, and makes the gate's second call at the
// end. A failure at either step unlocks the way home and leaves the gate one call short, so the
// counting does not start.
void PlayWithFriendScenario::refreshChain() {
    auto failed = whileAlive([this] {
        ZV_LOG("--- result screen: the tips or the games did not reload");
        lockHomeTransition(false);
    });
    models()->tips.load(whileAlive([this, failed] {
                            models()->games.load(whileAlive([this] {
                                                     callGate();
                                                     lockHomeTransition(false);
                                                 }),
                                                 failed);
                        }),
                        failed);
}

void PlayWithFriendScenario::callGate() {
    if (!resultAnimationGate) {
        ZV_LOG("--- result screen: no results were opened, the call is ignored");
        return;
    }
    // A copy: the call may publish and a handler may set a new gate.
    Callback gate = resultAnimationGate;
    // The argument carries nothing, since the callback behind the gate was made by whileAlive,
    // which ignores it.
    gate(nullptr);
}

void PlayWithFriendScenario::countPoints() {
    // The event may come after the player has left the result screen; the points are then neither
    // applied to the profile nor animated here.
    if (getCurrentScreenName() != "QSResultScreenState") {
        ZV_LOG("show.result.animation CurrentScreenStateName != QSResultScreenState");
        return;
    }
    ScreenSet* ctrls = screenSet();
    if (!ctrls) return;
    models()->games.loadNewWinLoseImages();
    const GameWithFriendResultModel& results = models()->friendGame.getResultsData();
    ctrls->get<QSResultScreenCtrl>().setLeftPlayerScore(results.getAnswersPointsStr());
    Profile& player = models()->playerProfile;
    const ApiObject& reply = results.getData();
    // A reply without the key gives an empty object, and the size check below then keeps the
    // current profile from being overwritten with nothing.
    const ApiObject updated = reply.isKeySet("updatedProfile") ? ApiObject(reply["updatedProfile"]) : ApiObject();
    if (updated.isObject() && updated.size() > 0)
        player.set(updated);
    else
        ZV_LOG("--- result screen: the results have no updated profile, the player's is kept");
    // Read after the profile was replaced, so it tells the state that these results brought about,
    // while levelUpActiveAtResult holds the one before them.
    const bool levelUpNow = player.isLevelUpActive();
    if (player.isWithoutLevelUp() && results.isLevelUpAchieved()) {
        const std::string message = "Congratulations: you reached level " + player.getLevelStr() +
                                    "! Your profile picture is updated with your new level number.";
        // The count starts on the press, so it does not run behind the dialog. The dialog may be
        // answered when the scenario is gone, and then nothing happens.
        auto pressed = whileAlive([this] {
            if (ZVScreens* screens = ZVScreens::getInstance()) screens->fadeNormalBackground();
            if (ScreenSet* c = screenSet())
                c->get<QSResultScreenCtrl>().setLeftPlayerLevel(models()->playerProfile.getLevelStr());
            transferPlain();
        });
        DialogsCtrl().showMessageBoxWithCallback("Congratulations", message, "", "Ok", "", DialogsCtrl::kShortFormTag,
                                                 [pressed](int, NativeAlert::ButtonType) { pressed(nullptr); });
        // Marked as soon as the dialog is up rather than on the press, so a dialog left unanswered
        // counts as shown too.
        player.setLevelUpMessageShown(true);
    } else if (levelUpActiveAtResult == levelUpNow || levelUpActiveAtResult) {
        // Also when these results ended the level-up: counted as usual.
        transferPlain();
    } else {
        // Reached in one case: the level-up was inactive before the results and is active after
        // them. The remembered total is the starting point, as the profile already holds the new
        // one. From 9900 with 250 points, 99 fit under the limit of 9999 and 151 are left over for
        // offerLevelUp to deal with.
        ctrls->get<QSResultScreenCtrl>().transferResultPointsAndShowBonusesLimited(
            results.getAnswersPoints(), totalPointsAtResult, kTotalLimit, results.getBonuses(), overflowPoints,
            overflowBonuses, whileAlive([this] { offerLevelUp(); }));
    }
}

// Looks up the screen and the results afresh, since the dialog's press may call it long after
// countPoints has returned. When the count is done, the next-action screen comes up in its
// play-again mode, because openResults has set resultsShown.
void PlayWithFriendScenario::transferPlain() {
    ScreenSet* ctrls = screenSet();
    if (!ctrls) return;
    const GameWithFriendResultModel& results = models()->friendGame.getResultsData();
    ctrls->get<QSResultScreenCtrl>().transferResultPointsAndShowBonuses(
        results.getAnswersPoints(), results.getBonuses(),
        whileAlive([this] { makeTransition("QSNextActionLoggedInScreenState"); }));
}

}  // namespace zv
