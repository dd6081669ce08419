/*
 * Puts up the input lock by building its view's widgets onto the root screen, and lifts it by
 * removing and releasing them. No count is kept: a call that asks for the present state matches
 * neither branch.
 */
#include "screens/overlays/LockScreenCtrl.h"

#include "screens/root/AppScreen.h"

namespace zv {

LockScreenCtrl::LockScreenCtrl(AppScreen* screen) : screen(screen) {}

bool LockScreenCtrl::isLocked() const { return view.isInited(); }

void LockScreenCtrl::setLocked(bool locked) {
    ScreenViewTool& widgets = view.getScreenWidgets();
    if (locked && !isLocked()) {
        view.initWidgets();
        widgets.addToScreen(screen);
    } else if (!locked && isLocked()) {
        widgets.removeFromScreen(screen);
        widgets.clear();
    }
}

}  // namespace zv
