#pragma once

#include "screens/framework/ScreenCtrl.h"

namespace zv {

// The controller of AddAFriendScreenView.
class AddAFriendScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;
};

}  // namespace zv
