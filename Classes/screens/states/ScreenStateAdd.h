#pragma once

#include "screens/states/ScreenState.h"

namespace zv {

// Brings a screen into being: the view builds its widgets, the controller
// binds them, and they go onto the root screen. Applied by set commands
// only; never reports shown.
class ScreenStateAdd : public ScreenState {
public:
    using ScreenState::ScreenState;

    // The same as init().
    void show() override;
    void set() override;
    std::string getId() const override;
    virtual void init();
};

}  // namespace zv
