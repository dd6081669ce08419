#pragma once

#include "screens/states/ScreenState.h"

#include <vector>

namespace zv {

// The view's widgets at their main scales (1.0 each when the view registered
// none). show() scales every widget to its target in the configured time with
// quadratic ease-out and reports when the last has arrived.
class ScreenStateScaled : public ScreenState {
public:
    using ScreenState::ScreenState;

    void show() override;
    // init(), then every widget at its target scale at once.
    void set() override;
    std::string getId() const override;
    // Rebuilds the targets.
    virtual void init();

    const std::vector<float>& getTargets() const { return targets; }

protected:
    std::vector<float> targets;
};

}  // namespace zv
