#pragma once

#include "screens/states/ScreenState.h"

namespace zv {

// Morphs the result screen into the soft log-in prompt: the widgets both share stay in view while
// the rest changes. Built on the source screen's view and controller, it
// finds every view through the root screen. It can only be shown; set()
// leaves every widget alone.
class ScreenStateResultToLoginSoft : public ScreenState {
public:
    using ScreenState::ScreenState;

    void show() override;
    void set() override;
    std::string getId() const override;
};

}  // namespace zv
