#pragma once

#include "screens/framework/ScreenCtrl.h"

namespace zv {

// The controller of QSWinLoseScreenView.
class QSWinLoseScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;
};

}  // namespace zv
