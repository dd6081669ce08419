#pragma once

#include "engine/base/Vec2.h"
#include "screens/states/ScreenState.h"

namespace zv {

// A standing state of the root screen that places the flying avatar over
// the matching wheel's avatar and hides the wheel's own. Transitions only
// set it.
class FlyingAvatarOnOpponentMatchingScreenState : public ScreenState {
public:
    void show() override;
    void set() override;
    std::string getId() const override;
    // Reads the wheel avatar's place and scale on the root screen; false
    // when there is no wheel.
    bool init();

    const engine::Vec2& getTargetPosition() const { return targetPosition; }
    float getTargetScale() const { return targetScale; }

private:
    engine::Vec2 targetPosition;
    float targetScale = 1;
};

}  // namespace zv
