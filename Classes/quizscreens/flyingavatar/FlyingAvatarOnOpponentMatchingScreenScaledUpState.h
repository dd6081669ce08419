#pragma once

#include "screens/states/ScreenState.h"

namespace zv {

// The flying avatar grows by a fifth while the question screen's right
// avatar is hidden, before the flight. Made by the transition that uses it.
class FlyingAvatarOnOpponentMatchingScreenScaledUpState : public ScreenState {
public:
    static constexpr float kGrowth = 1.2f;

    void show() override;
    void set() override;
    std::string getId() const override;
    // The flying frame's scale grown by a fifth; false outside a flight.
    bool init();

    float getTargetScale() const { return targetScale; }

private:
    float targetScale = 1;
};

}  // namespace zv
