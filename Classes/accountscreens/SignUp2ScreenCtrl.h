#pragma once

#include "screens/framework/ScreenCtrl.h"

namespace zv {

// The controller of SignUp2ScreenView.
class SignUp2ScreenCtrl : public ScreenCtrl {
public:
    // Enables or disables the user-name step (its avatar frame and submit button).
    void setEnabled(bool enabled) override;
    bool isEnabled() const { return enabled; }

private:
    bool enabled = true;
};

}  // namespace zv
