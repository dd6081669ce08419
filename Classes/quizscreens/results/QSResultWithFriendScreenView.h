#pragma once

#include "quizscreens/results/QSResultWithFriendScreenViewBase.h"

namespace zv {

// The result of a two-round game with a friend: for each player the points
// of both rounds and their total, "Round 1" and "Round 2" between the
// columns, the verdict over everything and "Play Again" under the avatars.
// No screen set builds it. Its list: verdict, the left round 1, round 2,
// total, nickname and avatar, the two round labels, the same on the right,
// the button's holder.
class QSResultWithFriendScreenView : public QSResultWithFriendScreenViewBase {
public:
    static constexpr size_t kWidgetCount = 14;

    void initWidgets() override;

    FlipScore* getLeftRound1Score() const { return leftRound1Score; }
    FlipScore* getLeftRound2Score() const { return leftRound2Score; }
    FlipScore* getLeftTotalScore() const { return leftTotalScore; }
    FlipScore* getRightRound1Score() const { return rightRound1Score; }
    FlipScore* getRightRound2Score() const { return rightRound2Score; }
    FlipScore* getRightTotalScore() const { return rightTotalScore; }
    engine::Label* getRound1Label() const { return round1Label; }
    engine::Label* getRound2Label() const { return round2Label; }

protected:
    size_t widgetCount() const override { return kWidgetCount; }

private:
    bool buildWidgets();

    FlipScore* leftRound1Score = nullptr;
    FlipScore* leftRound2Score = nullptr;
    FlipScore* leftTotalScore = nullptr;
    FlipScore* rightRound1Score = nullptr;
    FlipScore* rightRound2Score = nullptr;
    FlipScore* rightTotalScore = nullptr;
    engine::Label* round1Label = nullptr;
    engine::Label* round2Label = nullptr;
};

}  // namespace zv
