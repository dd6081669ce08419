#pragma once

#include "screens/framework/ScreenCtrl.h"

namespace zv {

// The controller of EmptyScreenView.
class EmptyScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;
};

}  // namespace zv
