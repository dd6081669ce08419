#pragma once

#include "screens/states/ScreenStateMain.h"

namespace zv {

// Each widget's main position raised by its own height (content height at its current scale), so a bar slides up out of sight.
class ScreenStateMovedUpOneHeight : public ScreenStateMain {
public:
    using ScreenStateMain::ScreenStateMain;

    std::string getId() const override;
    void init() override;
};

}  // namespace zv
