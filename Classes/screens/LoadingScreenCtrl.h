#pragma once

#include "screens/ScreenCtrl.h"

namespace zv {

// The controller of LoadingScreenView.
class LoadingScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;
};

}  // namespace zv
