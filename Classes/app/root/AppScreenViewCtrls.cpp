/*
 * Passes the root screen's pointer to three overlay controllers; the others receive nothing here.
 */
#include "app/root/AppScreenViewCtrls.h"

namespace zv {

void AppScreenViewCtrls::init(AppScreen* screen) {
    busyScreenCtrl.setScreen(screen);
    networkFailedScreenCtrl.setScreen(screen);
    testModeScreenCtrl.setScreen(screen);
}

}  // namespace zv
