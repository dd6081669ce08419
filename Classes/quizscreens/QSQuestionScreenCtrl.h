#pragma once

#include "screens/framework/ScreenCtrl.h"

namespace zv {

// The controller of QSQuestionScreenView.
class QSQuestionScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;

    // Hides the power-up buttons still shown. Nothing runs on the screen yet that it would stop.
    void setLeftPowerUpsHidden();
    int getSetLeftPowerUpsHiddenCount() const { return setLeftPowerUpsHiddenCount; }

private:
    int setLeftPowerUpsHiddenCount = 0;
};

}  // namespace zv
