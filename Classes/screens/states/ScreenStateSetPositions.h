#pragma once

#include "screens/states/ScreenStateMain.h"

namespace zv {

// The main positions; init() also puts every widget there at once, so show() starts from them.
class ScreenStateSetPositions : public ScreenStateMain {
public:
    using ScreenStateMain::ScreenStateMain;

    std::string getId() const override;
    void init() override;
};

}  // namespace zv
