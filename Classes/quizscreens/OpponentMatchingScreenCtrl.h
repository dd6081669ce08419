#pragma once

#include "screens/framework/ScreenCtrl.h"

namespace zv {

// The controller of OpponentMatchingScreenView.
class OpponentMatchingScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;
};

}  // namespace zv
