#pragma once

#include "screens/states/ScreenStateScaled.h"

namespace zv {

// Every widget at scale 0: the screen is there but nothing of it shows.
class ScreenStateScaledZero : public ScreenStateScaled {
public:
    using ScreenStateScaled::ScreenStateScaled;

    std::string getId() const override;
    void init() override;
};

}  // namespace zv
