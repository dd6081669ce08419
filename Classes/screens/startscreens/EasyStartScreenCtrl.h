#pragma once

#include "core/flow/Callback.h"
#include "screens/framework/ScreenCtrl.h"

namespace zv {

class EasyStartScreenView;

// The controller of the easy-start screen: its two buttons call their
// listeners with null.
class EasyStartScreenCtrl : public ScreenCtrl {
public:
    void init(ScreenView* view) override;
    void setEnabled(bool enabled) override;

    void setPlayNowListener(const Callback& listener) { playNowListener = listener; }
    void setPlayWithFriendListener(const Callback& listener) { playWithFriendListener = listener; }

private:
    EasyStartScreenView* view = nullptr;
    Callback playNowListener;
    Callback playWithFriendListener;
};

}  // namespace zv
