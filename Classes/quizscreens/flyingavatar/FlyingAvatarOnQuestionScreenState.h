#pragma once

#include "engine/base/Vec2.h"
#include "screens/states/ScreenState.h"

namespace zv {

// A standing state of the root screen that flies the avatar into the
// question screen's right player panel, which then takes over.
class FlyingAvatarOnQuestionScreenState : public ScreenState {
public:
    // The flight moves for this many show times, then settles as long.
    static constexpr float kFlightShowTimes = 1.8f;

    void show() override;
    void set() override;
    std::string getId() const override;
    // Reads the right avatar's place and scale on the root screen; false
    // when the question screen has no players panel.
    bool init();

    const engine::Vec2& getTargetPosition() const { return targetPosition; }
    float getTargetScale() const { return targetScale; }

private:
    engine::Vec2 targetPosition;
    float targetScale = 1;
};

}  // namespace zv
