#pragma once

#include "quizscreens/results/QSResultWithFriendScreenViewBase.h"

namespace zv {

class LabelRichTTF;

// The result of one round of a game with a friend: both players with their
// round's points, the verdict, the bonuses one after another, then "Play
// Again". Addressed as "QSResultWithFriendScreenState". Its list: verdict,
// bonus points, bonus text, then the left counter, nickname and avatar,
// the same on the right (avatars at entries 5 and 8 counted from 0), and
// the button's holder.
class QSResultWithFriendScreenOneRoundView : public QSResultWithFriendScreenViewBase {
public:
    static constexpr size_t kWidgetCount = 10;
    static constexpr size_t kLeftAvatarEntry = 5;
    static constexpr size_t kRightAvatarEntry = 8;

    void initWidgets() override;

    FlipScore* getLeftScore() const { return leftScore; }
    FlipScore* getRightScore() const { return rightScore; }
    engine::Label* getBonusPointsLabel() const { return bonusPointsLabel; }
    LabelRichTTF* getBonusText() const { return bonusText; }

protected:
    size_t widgetCount() const override { return kWidgetCount; }

private:
    bool buildWidgets();

    FlipScore* leftScore = nullptr;
    FlipScore* rightScore = nullptr;
    engine::Label* bonusPointsLabel = nullptr;
    LabelRichTTF* bonusText = nullptr;
};

}  // namespace zv
