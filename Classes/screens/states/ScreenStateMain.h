#pragma once

#include "engine/base/Vec2.h"
#include "screens/states/ScreenState.h"

#include <vector>

namespace zv {

// The view's widgets on their main positions. Subclasses only change the
// targets that init() builds; show() moves every widget to its target in the
// configured time with quadratic ease-out and reports when the last has
// arrived.
class ScreenStateMain : public ScreenState {
public:
    using ScreenState::ScreenState;

    void show() override;
    // init(), then every widget on its target at once.
    void set() override;
    // The view id followed by "State": the name screens are addressed by.
    std::string getId() const override;
    // Rebuilds the targets: the view's main positions.
    virtual void init();
    // Whether every widget stands exactly on its target from the last
    // init(); false when the view has no widgets.
    virtual bool isSet();

    const std::vector<engine::Vec2>& getTargets() const { return targets; }

protected:
    std::vector<engine::Vec2> targets;
};

}  // namespace zv
