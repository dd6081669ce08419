#pragma once

#include "screens/framework/ScreenCtrl.h"

namespace zv {

// The controller of EmptyScreen2View.
class EmptyScreen2Ctrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;
};

}  // namespace zv
