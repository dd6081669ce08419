#pragma once

#include "screens/framework/ScreenView.h"

namespace zv {

// The power-up shop. Addressed as "PowerUpShopScreenState".
class PowerUpShopScreenView : public ScreenView {
public:
    std::string getId() const override;
    void initWidgets() override;
};

}  // namespace zv
