/*
 * Gives the win/lose screen the round's own verdict, picture and sound when the player arrives
 * from the question screen, using the points the base scenario stored at the quiz's end. The label
 * is set as the transition begins; the picture and the hand-off timer wait for its end.
 */
#include "play/PlayWithFriendOneRoundScenario.h"

#include "game/models/ModelsCtrl.h"
#include "core/app/ZVAppCtrl.h"
#include "screens/root/ScreenSet.h"
#include "quizscreens/QSWinLoseScreenCtrl.h"

namespace zv {

PlayWithFriendOneRoundScenario::PlayWithFriendOneRoundScenario() {
    detectTransitionBegun("QSQuestionScreenState", "QSWinLoseScreenState", [this](void*) {
        const int p = winLosePlayerPoints;
        const int o = winLoseOpponentPoints;
        if (ScreenSet* ctrls = screenSet())
            ctrls->get<QSWinLoseScreenCtrl>().setQuizResultLabel(p == o ? "You tied" : p > o ? "You Won!" : "You lost");
    });
    detectTransitionEnd("QSQuestionScreenState", "QSWinLoseScreenState", [this](void*) { onRoundWinLoseShown(); });
}

void PlayWithFriendOneRoundScenario::onRoundWinLoseShown() {
    const int p = winLosePlayerPoints;
    const int o = winLoseOpponentPoints;
    // A tie, or a round without the matching key, leaves the picture path empty, and showImage
    // gets it all the same.
    const ApiObject round = models()->friendGame.getGameRoundData();
    std::string picture;
    if (p > o) {
        picture = round.isKeySet("winImage") ? round["winImage"].getString() : std::string();
        if (ZVAppCtrl* app = ZVAppCtrl::findInstance()) app->audio.playSound(AudioController::kQuizWon);
    } else if (p < o) {
        picture = round.isKeySet("loseImage") ? round["loseImage"].getString() : std::string();
    }
    if (ScreenSet* ctrls = screenSet()) ctrls->get<QSWinLoseScreenCtrl>().showImage(picture);
    startTimer(
        [this](float) {
            // The results event goes last because its handler sends the setup that replaces this
            // scenario.
            sendEvent("quiz.playing.ended");
            sendEvent("game.with.friend.show_results", models()->friendGame.getGameData());
        },
        kHandOffSeconds, kHandOffTimer);
}

}  // namespace zv
