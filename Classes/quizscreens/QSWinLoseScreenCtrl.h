#pragma once

#include "screens/ScreenCtrl.h"

namespace zv {

// The controller of QSWinLoseScreenView.
class QSWinLoseScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;
};

}  // namespace zv
