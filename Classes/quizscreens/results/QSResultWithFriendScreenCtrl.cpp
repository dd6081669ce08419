/*
 * Reads the points of the first two rounds from a friend game's results, starts the view's
 * counters flipping and shows the verdict. The verdict is set right after the flips are started,
 * without waiting for them to stop.
 */
#include "quizscreens/results/QSResultWithFriendScreenCtrl.h"

#include "core/flow/AsyncTools.h"
#include "core/log/ZVLog.h"
#include "game/games/GameModel.h"
#include "game/results/GameWithFriendResultModel.h"
#include "quizscreens/results/FriendRounds.h"
#include "quizscreens/results/QSResultWithFriendScreenView.h"
#include "ui/score/FlipScore.h"

namespace zv {

void QSResultWithFriendScreenCtrl::showResults(const GameModel& game, const Callback& done) {
    showResults(game.getResultsData(), done);
}

void QSResultWithFriendScreenCtrl::showResults(const GameWithFriendResultModel& results, const Callback& done) {
    ZV_LOG("--- QSResultWithFriendScreenCtrl::showResults");
    const FriendRounds rounds(results.getData());
    auto* v = dynamic_cast<QSResultWithFriendScreenView*>(widgets("showResults"));
    if (rounds.count() == 0 || !v) {
        if (rounds.count() == 0) ZV_LOG("--- QSResultWithFriendScreenCtrl::showResults: no rounds");
        // The callback is called on this path too, so a flow waiting for the results can go on.
        if (done) done(nullptr);
        return;
    }
    const int p1 = rounds.playerPoints(0);
    const int o1 = rounds.opponentPoints(0);
    v->getLeftRound1Score()->flipValue(p1);
    v->getRightRound1Score()->flipValue(o1);
    // These stay 0 after a single round, so the totals then equal the first round's points.
    int p2 = 0;
    int o2 = 0;
    if (rounds.count() > 1) {
        p2 = rounds.playerPoints(1);
        o2 = rounds.opponentPoints(1);
        v->getLeftRound2Score()->flipValue(p2);
        v->getRightRound2Score()->flipValue(o2);
    }
    // Summed in a wider type, as two large int values could overflow int. Rounds of 30 and 20
    // against 25 and 25 give 50 each, a draw.
    const long long player = static_cast<long long>(p1) + p2;
    const long long opponent = static_cast<long long>(o1) + o2;
    // The 2 stands for the two total counters that receive this callback and must change with
    // their number.
    const Callback join = AsyncTools::createWaitCallback(done, 2);
    v->getLeftTotalScore()->flipValue(static_cast<int>(player), join);
    v->getRightTotalScore()->flipValue(static_cast<int>(opponent), join);
    v->showResultText(player > opponent ? "You Won!" : player == opponent ? "Draw" : "You Lost");
}

}  // namespace zv
