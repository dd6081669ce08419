#pragma once

#include "screens/flyingavatar/FlyingAvatarView.h"
#include "screens/framework/ScreenView.h"

namespace zv {

class WheelSelect;

// The opponent-matching screen with its wheel of candidate opponents; it
// holds the view of the avatar that flies on to the question screen.
// Addressed as "OpponentMatchingScreenState".
class OpponentMatchingScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;

    FlyingAvatarView& getFlyingAvatarView() { return flyingAvatarView; }
    // Null while the screen's widgets do not exist.
    WheelSelect* getWheel() const { return isInited() ? wheel : nullptr; }

private:
    FlyingAvatarView flyingAvatarView;
    WheelSelect* wheel = nullptr;
};

}  // namespace zv
