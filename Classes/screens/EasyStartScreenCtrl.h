#pragma once

#include "screens/ScreenCtrl.h"

namespace zv {

// The controller of EasyStartScreenView.
class EasyStartScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;
};

}  // namespace zv
