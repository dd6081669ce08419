#pragma once

#include "screens/framework/ScreenCtrl.h"

namespace zv {

// The controller of SettingsScreenView.
class SettingsScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;
};

}  // namespace zv
