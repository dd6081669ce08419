#pragma once

#include "screens/framework/ScreenCtrl.h"

namespace zv {

// The controller of QSLoginHardScreenView.
class QSLoginHardScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;
};

}  // namespace zv
