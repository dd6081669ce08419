#pragma once

#include "screens/framework/ScreenCtrl.h"

namespace zv {

// The controller of LogInScreenView.
class LogInScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;
};

}  // namespace zv
