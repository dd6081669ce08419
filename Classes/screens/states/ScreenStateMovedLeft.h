#pragma once

#include "screens/states/ScreenStateMain.h"

namespace zv {

// The main positions one visible width to the left, measured when init() runs.
class ScreenStateMovedLeft : public ScreenStateMain {
public:
    using ScreenStateMain::ScreenStateMain;

    std::string getId() const override;
    void init() override;
};

}  // namespace zv
