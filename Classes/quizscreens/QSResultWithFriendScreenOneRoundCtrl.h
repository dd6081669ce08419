#pragma once

#include "core/flow/Callback.h"
#include "game/quiz/QuizBonusModel.h"
#include "quizscreens/results/QSResultWithFriendScreenCtrlBase.h"

#include <vector>

namespace zv {

class GameModel;
class GameWithFriendResultModel;
class QSResultWithFriendScreenOneRoundView;

// The controller of QSResultWithFriendScreenOneRoundView: shows a finished
// round's verdict and points, then the bonuses in turn, then calls back.
class QSResultWithFriendScreenOneRoundCtrl : public QSResultWithFriendScreenCtrlBase {
public:
    // The verdict fades in while both counters flip to the first round's
    // points; then the bonuses; then `done` (when set), always exactly once
    // unless the screen goes first. Results without rounds show no verdict
    // and leave the counters; a missing value counts 0.
    void showResults(const GameModel& game, const Callback& done);
    void showResults(const GameWithFriendResultModel& results, const Callback& done);
    // One after another in list order, then `done`; at once when the list
    // is empty or there are no widgets.
    void showBonuses(const std::vector<QuizBonusModel>& bonuses, const Callback& done);
    // 2.5 s: points and text fade in, stay, fade out; then `done`.
    void showBonus(const QuizBonusModel& bonus, const Callback& done);

    // "+25", "0", "-5".
    static std::string bonusPointsText(int points);

private:
    QSResultWithFriendScreenOneRoundView* oneRoundWidgets(const char* operation) const;

    Callback bonusStep;
};

}  // namespace zv
