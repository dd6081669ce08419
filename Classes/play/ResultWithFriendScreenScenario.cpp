#include "play/ResultWithFriendScreenScenario.h"

#include "game/models/ModelsCtrl.h"
#include "core/log/ZVLog.h"
#include "quizscreens/QSResultWithFriendScreenOneRoundCtrl.h"
#include "app/root/AppScreenViewCtrls.h"

namespace zv {

ResultWithFriendScreenScenario::ResultWithFriendScreenScenario() {
    if (AppScreenViewCtrls* ctrls = viewCtrls()) {
        // The controller outlives this scenario in tests that build it again.
        ctrls->qsResultWithFriendScreenOneRoundCtrl.setPlayAgainListener(
            [this, alive = std::weak_ptr<bool>(lifetime)](void*) {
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
    sendEvent("game.with.friend.setup");
    sendEvent("game.with.friend.startnew", opponent);
}

void ResultWithFriendScreenScenario::onScreenBegun() {
    AppScreenViewCtrls* ctrls = viewCtrls();
    ModelsCtrl* m = models();
    if (!ctrls || !m) return;
    QSResultWithFriendScreenOneRoundCtrl& screen = ctrls->qsResultWithFriendScreenOneRoundCtrl;
    screen.setLeftPlayer(m->playerProfile);
    screen.setRightPlayer(m->friendGame.getOpponent());
}

void ResultWithFriendScreenScenario::onScreenShown() {
    const std::string current = getCurrentScreenName();
    if (current != "QSResultWithFriendScreenState" && current != "QSWinLoseScreenState") return;
    AppScreenViewCtrls* ctrls = viewCtrls();
    ModelsCtrl* m = models();
    if (!ctrls || !m) return;
    ctrls->qsResultWithFriendScreenOneRoundCtrl.showResults(
        m->friendGame, [this, alive = std::weak_ptr<bool>(lifetime)](void*) {
            if (alive.expired()) return;
            AppScreenViewCtrls* c = viewCtrls();
            if (!c) return;
            c->qsResultWithFriendScreenOneRoundCtrl.showPlayAgain(Callback());
            c->footerCtrl.getBottomMenuCtrl().show();
        });
}

}  // namespace zv
