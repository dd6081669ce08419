/*
 * Reaches the hourglass through the view on each call instead of keeping a pointer to it, so it
 * follows the widgets as the screen is built and removed.
 */
#include "screens/startscreens/LoadingScreenCtrl.h"

#include "screens/startscreens/LoadingScreenView.h"
#include "ui/Hourglass.h"

namespace zv {

void LoadingScreenCtrl::init(ScreenView* screenView) {
    view = dynamic_cast<LoadingScreenView*>(screenView);
    // Null for a view of another type or one without widgets; the turn is then left unset.
    if (Hourglass* hourglass = view ? view->getHourglass() : nullptr) hourglass->setDuration(kTurnMs);
    ScreenCtrl::init(screenView);
}

void LoadingScreenCtrl::setEnabled(bool) {}

void LoadingScreenCtrl::runBusyAnimation() {
    if (Hourglass* hourglass = view ? view->getHourglass() : nullptr) hourglass->runInfinite();
}

void LoadingScreenCtrl::stopBusyAnimation() {
    if (!view || !view->isInited()) return;
    if (Hourglass* hourglass = view->getHourglass()) hourglass->pause();
}

}  // namespace zv
