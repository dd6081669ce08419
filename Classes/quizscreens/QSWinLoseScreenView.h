#pragma once

#include "core/flow/Callback.h"
#include "engine/base/Vec2.h"
#include "screens/framework/ScreenView.h"

namespace zv {

// The win/lose screen after the last question. Addressed as "QSWinLoseScreenState".
class QSWinLoseScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;

    // Animates this layout into the result screen's; `done` once at the end.
    void transformFromWinLoseScreenToResultScreen(const Callback& done);
    // Animates this layout towards the one-round result with a friend, the
    // two avatars ending on the given positions at the given scales; `done`
    // once at the end.
    void transformFromWinLoseScreenToResultWithFriendScreen(const engine::Vec2& leftTarget,
                                                           const engine::Vec2& rightTarget, float leftScale,
                                                           float rightScale, const Callback& done);
};

}  // namespace zv
