#pragma once

#include "screens/framework/ScreenCtrl.h"

namespace zv {

// The controller of QSQuestionScreenView.
class QSQuestionScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;
};

}  // namespace zv
