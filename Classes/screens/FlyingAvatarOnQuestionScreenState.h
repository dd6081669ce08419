#pragma once

#include "screens/ScreenState.h"

namespace zv {

// A standing state of the root screen that flies the avatar into the question screen's right player panel.
class FlyingAvatarOnQuestionScreenState : public ScreenState {
public:
    void show() override;
    void set() override;
    std::string getId() const override;
};

}  // namespace zv
