#pragma once

#include "screens/states/ScreenState.h"

namespace zv {

class FlyingAvatarView;

// A standing state of the root screen that adds the flying avatar's widget to the root screen.
class FlyingAvatarAddState : public ScreenState {
public:
    void show() override;
    void set() override;
    std::string getId() const override;
};

// The flying avatar's view, reached through the root screen the state was given.
FlyingAvatarView* flyingAvatarViewOf(const ScreenState& state);

}  // namespace zv
