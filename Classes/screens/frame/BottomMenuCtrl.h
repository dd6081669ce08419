#pragma once

#include "core/flow/Callback.h"

#include <cstdint>

namespace zv {

class BottomMenu;
class FooterView;

// The scenarios' handle on the bottom menu: which button looks pressed,
// marks, enabling, sliding the footer in and out, and the listener of
// clicks. A click disables the current screen's controller, stores the
// index and reaches the listener with a pointer to it (an int32_t).
class BottomMenuCtrl {
public:
    // Binds the footer view's menu; selection back to none.
    void init(FooterView* view);
    void setEnabled(bool enabled);
    void setButtonSelected(int index);
    int32_t getSelectedIndex() const { return selectedIndex; }
    void setSelectedListener(const Callback& listener) { selectedListener = listener; }
    void setPowerUpButtonDisable();
    void setNotificationExclamationMark(int index);
    void unsetNotificationExclamationMark(int index);
    // The footer's slides.
    void hide();
    void show();

private:
    // The footer's menu while its widgets exist, else null.
    BottomMenu* menu() const;
    void onSelected(int32_t index);

    int32_t selectedIndex = -1;
    FooterView* view = nullptr;
    Callback selectedListener;
};

}  // namespace zv
