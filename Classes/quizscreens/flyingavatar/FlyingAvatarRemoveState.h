#pragma once

#include "screens/states/ScreenState.h"

namespace zv {

// A standing state of the root screen that takes the flying avatar's widget off the root screen and releases it.
class FlyingAvatarRemoveState : public ScreenState {
public:
    void show() override;
    void set() override;
    std::string getId() const override;
};

}  // namespace zv
