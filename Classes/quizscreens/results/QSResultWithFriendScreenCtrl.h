#pragma once

#include "core/flow/Callback.h"
#include "quizscreens/results/QSResultWithFriendScreenCtrlBase.h"

namespace zv {

class GameModel;
class GameWithFriendResultModel;

// The controller of QSResultWithFriendScreenView.
class QSResultWithFriendScreenCtrl : public QSResultWithFriendScreenCtrlBase {
public:
    // Both rounds' counters flip (the second round's only when it was
    // played), then the totals; `done` once both totals have stopped. The
    // verdict compares the totals. Results without rounds show no verdict
    // and call `done` at once; a missing value counts 0.
    void showResults(const GameModel& game, const Callback& done);
    void showResults(const GameWithFriendResultModel& results, const Callback& done);
};

}  // namespace zv
