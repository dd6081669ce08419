#include "play/SingleGameScenarioCommon.h"

#include "core/app/ModelsCtrl.h"
#include "core/app/ZVAppCtrl.h"
#include "core/config/Config.h"
#include "core/log/ZVLog.h"
#include "quizscreens/QSQuestionScreenCtrl.h"
#include "screens/root/AppScreenViewCtrls.h"
#include "screens/services/DialogsCtrl.h"

namespace zv {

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
}

std::string SingleGameScenarioCommon::levelUpWaitMessage(int hoursLeft, int minutesLeft) {
    std::string message = "You have exceeded the number of level-up attempts for today. You can try again in ";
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
    sendEvent("quiz.prepare_for_two_players");
}

void SingleGameScenarioCommon::onQuizScreenShown() {
    if (QSQuestionScreenCtrl* screen = questionScreen()) {
        screen->showLeftPlayerNickname(models()->playerProfile.getNickname());
        screen->showRightPlayerNickname(models()->opponentProfile.getNickname());
    }
    if (AppScreenViewCtrls* ctrls = viewCtrls()) ctrls->opponentMatchingScreenCtrl.clearAvatars();
    // When the tutorial is due, its OK button starts the quiz.
    if (!Config::getInstance()->needShowPowerUpsTutorial()) sendEvent("quiz.start");
}

void SingleGameScenarioCommon::onQuizEnded(const ApiObject& data) {
    playerPoints = intOf(data, "playerPoints");
    opponentPoints = intOf(data, "opponentPoints");
    won = opponentPoints < playerPoints;
    tied = opponentPoints == playerPoints;
    runOnMainThread([this] {
        QSQuestionScreenCtrl* screen = questionScreen();
        if (!screen) return;
        screen->hideRightPowerUps(Callback());
        screen->hideLeftPowerUps(whileAlive([this] {
            makeTransition("QSWinLoseScreenState");
            if (!won) return;
            if (ZVAppCtrl* app = ZVAppCtrl::findInstance()) app->audio.playSound(AudioController::kQuizWon);
        }));
    });
}

void SingleGameScenarioCommon::onWinLoseScreenShown() {
    models()->games.getLoadedWinLoseImages(whileAlive([this] { fillWinLoseScreen(); }));
}

void SingleGameScenarioCommon::fillWinLoseScreen() {
    // The player may have left while the pictures loaded.
    if (getCurrentScreenName() != "QSWinLoseScreenState") return;
    AppScreenViewCtrls* ctrls = viewCtrls();
    if (!ctrls) return;
    QSWinLoseScreenCtrl& screen = ctrls->qsWinLoseScreenCtrl;
    const GamesModel& games = models()->games;
    if (won) {
        screen.showImage(games.getWinImagePath());
        screen.setQuizResultLabel("You Won!");
    } else if (tied) {
        screen.showImage(games.getTiedImagePath());
        screen.setQuizResultLabel("You tied");
    } else {
        screen.showImage(games.getLoseImagePath());
        screen.setQuizResultLabel("You lost");
    }
    startTimer([this](float) { makeTransition("QSResultScreenState"); }, kWinLoseSeconds, "winLoseScreenTimeout");
}

void SingleGameScenarioCommon::onLevelUpRequest() {
    AppScreenViewCtrls* ctrls = viewCtrls();
    if (ctrls) ctrls->busyScreenCtrl.show();
    auto hideBusy = [this] {
        if (AppScreenViewCtrls* c = viewCtrls()) c->busyScreenCtrl.hide();
    };
    // The server layer reports a failed reload; the overlay must not stay.
    models()->playerProfile.load(
        whileAlive([this, hideBusy] {
            runOnMainThread([this, hideBusy] {
                hideBusy();
                const Profile& player = models()->playerProfile;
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
