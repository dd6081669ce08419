#pragma once

#include "screens/framework/ScreenCtrl.h"

namespace zv {

// The controller of PowerUpShopScreenView.
class PowerUpShopScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;
};

}  // namespace zv
