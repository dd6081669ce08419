#pragma once

#include "screens/states/ScreenStateMain.h"

namespace zv {

// Each widget's main position lowered by its own height (content height at its current scale), so a bar slides down out of sight.
class ScreenStateMovedDownOneHeight : public ScreenStateMain {
public:
    using ScreenStateMain::ScreenStateMain;

    std::string getId() const override;
    void init() override;
};

}  // namespace zv
