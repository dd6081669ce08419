#pragma once

#include "screens/framework/ScreenCtrl.h"

namespace zv {

// The controller of QSLoginSoftScreenView.
class QSLoginSoftScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;
};

}  // namespace zv
