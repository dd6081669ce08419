#pragma once

#include "screens/framework/ScreenCtrl.h"

namespace zv {

// The controller of SignUpScreenView.
class SignUpScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;
};

}  // namespace zv
