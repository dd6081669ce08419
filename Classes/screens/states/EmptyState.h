#pragma once

#include "screens/states/ScreenState.h"

namespace zv {

// The state of the root screen when no screen is shown: before the first
// transition and after clearing. Showing or setting it changes nothing.
class EmptyState : public ScreenState {
public:
    void show() override;
    void set() override;
    std::string getId() const override;
};

}  // namespace zv
