#pragma once

#include "screens/framework/ScreenCtrl.h"

namespace zv {

// The controller of HomeScreenView.
class HomeScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;
};

}  // namespace zv
