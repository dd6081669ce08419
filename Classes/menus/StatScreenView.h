#pragma once

#include "screens/framework/ScreenView.h"

namespace zv {

// The player's statistics. Addressed as "StatScreenState".
class StatScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;
};

}  // namespace zv
