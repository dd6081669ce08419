/*
 * Gives controllers their shared base: a signal when widgets are built, and access to the root
 * screen's input lock.
 */
#include "screens/framework/ScreenCtrl.h"

#include "core/log/ZVLog.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "screens/overlays/LockScreenCtrl.h"

namespace zv {

void ScreenCtrl::init(ScreenView*) {
    // An override that does not call this one, such as FooterCtrl's, leaves the listener uncalled.
    if (screenInitListener) screenInitListener(nullptr);
}

void ScreenCtrl::deinit() {}

void ScreenCtrl::setScreenInitListener(const Callback& listener) { screenInitListener = listener; }

void ScreenCtrl::setLocked(bool locked) {
    AppScreen* screen = AppScreenCtrl::getInstance()->get();
    if (!screen) {
        ZV_LOG("--- no root screen to lock");
        return;
    }
    screen->getLockScreen().setLocked(locked);
}

}  // namespace zv
