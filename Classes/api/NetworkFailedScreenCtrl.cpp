/*
 * Puts the overlay's widgets on the root screen and takes them off; show hides first, so a
 * repeated show does not stack a second set, and without a screen both do nothing.
 */
#include "api/NetworkFailedScreenCtrl.h"

#include "screens/AppScreen.h"

namespace zv {

void NetworkFailedScreenCtrl::show(const std::string&) {
    if (!screen) return;
    hide();
    NetworkFailedScreenView& view = screen->getViews().networkFailedScreenView;
    view.initWidgets();
    view.getScreenWidgets().addToScreen(screen);
}

void NetworkFailedScreenCtrl::hide() {
    if (!screen) return;
    ScreenViewTool& widgets = screen->getViews().networkFailedScreenView.getScreenWidgets();
    widgets.removeFromScreen(screen);
    widgets.clear();
}

void NetworkFailedScreenCtrl::setEnabled(bool) {}

}  // namespace zv
