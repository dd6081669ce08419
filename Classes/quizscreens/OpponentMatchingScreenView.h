#pragma once

#include "screens/FlyingAvatarView.h"
#include "screens/ScreenView.h"

namespace zv {

// The opponent-matching screen with its wheel of candidate opponents; it
// holds the view of the avatar that flies on to the question screen.
// Addressed as "OpponentMatchingScreenState".
class OpponentMatchingScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;

    FlyingAvatarView& getFlyingAvatarView() { return flyingAvatarView; }

private:
    FlyingAvatarView flyingAvatarView;
};

}  // namespace zv
