#pragma once

#include "screens/ScreenCtrl.h"

namespace zv {

// The controller of StatScreenView.
class StatScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;
};

}  // namespace zv
