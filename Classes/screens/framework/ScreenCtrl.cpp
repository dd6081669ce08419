#include "screens/ScreenCtrl.h"

#include "core/ZVLog.h"
#include "screens/AppScreen.h"
#include "screens/AppScreenCtrl.h"
#include "screens/LockScreenCtrl.h"

namespace zv {

void ScreenCtrl::init(ScreenView*) {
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
