#pragma once

#include "screens/framework/ScreenCtrl.h"

namespace zv {

// The controller of QSNextActionLoggedInScreenView.
class QSNextActionLoggedInScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;
};

}  // namespace zv
