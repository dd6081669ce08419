/*
 * Puts the busy overlay's widgets on the root screen and takes them off again; without a screen,
 * or when already in the wanted state, a call does nothing.
 */
#include "screens/BusyScreenCtrl.h"

#include "screens/AppScreen.h"

namespace zv {

void BusyScreenCtrl::show() {
    if (!screen || isShowing()) return;
    BusyScreenView& view = screen->getViews().busyScreenView;
    view.initWidgets();
    view.getScreenWidgets().addToScreen(screen);
}

void BusyScreenCtrl::hide() {
    if (!screen || !isShowing()) return;
    ScreenViewTool& widgets = screen->getViews().busyScreenView.getScreenWidgets();
    // Removal needs the list that clear() empties.
    widgets.removeFromScreen(screen);
    widgets.clear();
}

bool BusyScreenCtrl::isShowing() const { return screen && screen->getViews().busyScreenView.isInited(); }

}  // namespace zv
