#pragma once

#include "screens/framework/ScreenCtrl.h"

namespace zv {

// The controller of StatScreenView.
class StatScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;
};

}  // namespace zv
