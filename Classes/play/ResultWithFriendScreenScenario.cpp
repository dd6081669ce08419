/*
 * Prepares the friend result screen when the transition to it begins and plays the results when
 * that transition ends. The end of the results then reveals the play-again button and the bottom
 * menu. A press on the button comes back as an event, so the rematch also runs for anyone else who
 * publishes it. No game data is kept between the steps: each one looks up the screens and models
 * again and gives up quietly when one it needs is null.
 */
#include "play/ResultWithFriendScreenScenario.h"

#include "game/models/ModelsCtrl.h"
#include "core/log/ZVLog.h"
#include "quizscreens/QSResultWithFriendScreenOneRoundCtrl.h"
#include "screens/root/ScreenSet.h"
#include "screens/frame/FooterCtrl.h"

namespace zv {

ResultWithFriendScreenScenario::ResultWithFriendScreenScenario() {
    if (ScreenSet* ctrls = screenSet()) {
        // The controller outlives this scenario in tests that build it again.
        ctrls->get<QSResultWithFriendScreenOneRoundCtrl>().setPlayAgainListener(
            [this, alive = std::weak_ptr<bool>(lifetime)](void*) {
                // The listener holds a bare this, so the weak pointer is tested before this is
                // used.
                if (!alive.expired()) sendEvent("play.with.friend.again");
            });
    } else {
        ZV_LOG("--- ResultWithFriendScreenScenario: no screens");
    }
    on("play.with.friend.again", [this](const Event&) { rematch(); });
    detectTransitionToBegun("QSResultWithFriendScreenState", [this](void*) { onScreenBegun(); });
    detectTransitionToEnd("QSResultWithFriendScreenState", [this](void*) { onScreenShown(); });
}

void ResultWithFriendScreenScenario::rematch() {
    ModelsCtrl* m = models();
    if (!m) return;
    // Read before the setup: the friend of the game just shown.
    const ApiObject opponent = m->friendGame.getFriendData();
    // The setup goes out first, since the start event that carries the friend needs a game already
    // set up.
    sendEvent("game.with.friend.setup");
    sendEvent("game.with.friend.startnew", opponent);
}

void ResultWithFriendScreenScenario::onScreenBegun() {
    ScreenSet* ctrls = screenSet();
    ModelsCtrl* m = models();
    if (!ctrls || !m) return;
    QSResultWithFriendScreenOneRoundCtrl& screen = ctrls->get<QSResultWithFriendScreenOneRoundCtrl>();
    screen.setLeftPlayer(m->playerProfile);
    screen.setRightPlayer(m->friendGame.getOpponent());
}

void ResultWithFriendScreenScenario::onScreenShown() {
    const std::string current = getCurrentScreenName();
    // The player may have moved on by the time the callback runs, and results are then not played.
    if (current != "QSResultWithFriendScreenState" && current != "QSWinLoseScreenState") return;
    ScreenSet* ctrls = screenSet();
    ModelsCtrl* m = models();
    if (!ctrls || !m) return;
    ctrls->get<QSResultWithFriendScreenOneRoundCtrl>().showResults(
        m->friendGame, [alive = std::weak_ptr<bool>(lifetime)](void*) {
            if (alive.expired()) return;
            // Looked up again because the screens may be gone when the results finish playing.
            ScreenSet* c = screenSet();
            if (!c) return;
            c->get<QSResultWithFriendScreenOneRoundCtrl>().showPlayAgain(Callback());
            c->get<FooterCtrl>().getBottomMenuCtrl().show();
        });
}

}  // namespace zv
