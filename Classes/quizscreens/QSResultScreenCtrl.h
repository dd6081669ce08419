#pragma once

#include "screens/framework/ScreenCtrl.h"

namespace zv {

// The controller of QSResultScreenView.
class QSResultScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;
};

}  // namespace zv
