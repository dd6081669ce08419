#pragma once

#include "screens/ScreenView.h"

namespace zv {

// The busy overlay: a dimmed layer over the whole screen with a turning
// hourglass, put on the root screen directly while the player waits.
class BusyScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;
};

}  // namespace zv
