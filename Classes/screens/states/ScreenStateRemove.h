#pragma once

#include "screens/states/ScreenState.h"

namespace zv {

// Takes a screen away: its widgets stop their actions and leave the root
// screen, the view lets them go, and the controller's deinit() runs.
// Applied by set commands only; never reports shown.
class ScreenStateRemove : public ScreenState {
public:
    using ScreenState::ScreenState;

    // The same as init().
    void show() override;
    void set() override;
    std::string getId() const override;
    virtual void init();
};

}  // namespace zv
