#pragma once

#include "screens/ScreenCtrl.h"

namespace zv {

// The controller of QSLoginSoftScreenView.
class QSLoginSoftScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;
};

}  // namespace zv
