#pragma once

#include "screens/states/ScreenStateMain.h"

namespace zv {

// The main positions one visible width to the right, measured when init() runs.
class ScreenStateMovedRight : public ScreenStateMain {
public:
    using ScreenStateMain::ScreenStateMain;

    std::string getId() const override;
    void init() override;
};

}  // namespace zv
