#pragma once

#include "screens/ScreenCtrl.h"

namespace zv {

// The controller of PlayAFriendScreenView.
class PlayAFriendScreenCtrl : public ScreenCtrl {
public:
    void setEnabled(bool enabled) override;
};

}  // namespace zv
