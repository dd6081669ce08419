#pragma once

#include "screens/framework/ScreenCtrl.h"

namespace zv {

// The controller of QSResultWithFriendScreenOneRoundView.
class QSResultWithFriendScreenOneRoundCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;
};

}  // namespace zv
