#pragma once

#include "screens/framework/ScreenCtrl.h"

namespace zv {

// The controller of PlayAFriendScreenView.
class PlayAFriendScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;
};

}  // namespace zv
