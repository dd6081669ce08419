#pragma once

#include "screens/ScreenState.h"

namespace zv {

// A standing state of the root screen that places the flying avatar over the matching wheel's avatar.
class FlyingAvatarOnOpponentMatchingScreenState : public ScreenState {
public:
    void show() override;
    void set() override;
    std::string getId() const override;
};

}  // namespace zv
