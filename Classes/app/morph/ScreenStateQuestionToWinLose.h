#pragma once

#include "screens/states/ScreenState.h"

namespace zv {

// Morphs the question screen into the win/lose screen: the widgets both share stay in view while
// the rest changes. Built on the source screen's view and controller, it
// finds every view through the root screen. It can only be shown; set()
// leaves every widget alone.
class ScreenStateQuestionToWinLose : public ScreenState {
public:
    using ScreenState::ScreenState;

    void show() override;
    void set() override;
    std::string getId() const override;
};

}  // namespace zv
