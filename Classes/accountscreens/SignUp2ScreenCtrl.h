#pragma once

#include "screens/framework/ScreenCtrl.h"

namespace zv {

// The controller of SignUp2ScreenView.
class SignUp2ScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;
};

}  // namespace zv
