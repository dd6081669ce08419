#pragma once

#include "screens/states/ScreenStateScaled.h"

namespace zv {

// The main scales reached widget by widget: show() starts each widget's
// scaling one stagger interval after the one before it (the first one
// interval after the call), so a view of n widgets reports shown
// n x interval + the show time after show().
class ScreenStateScaledSequentially : public ScreenStateScaled {
public:
    static constexpr float kStaggerInterval = 0.1f;

    using ScreenStateScaled::ScreenStateScaled;

    std::string getId() const override;
    void show() override;
};

}  // namespace zv
