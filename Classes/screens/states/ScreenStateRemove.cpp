/*
 * Takes a screen down in a fixed order: the widgets leave the root screen while the lists still
 * hold them, and only then are the lists cleared.
 */
#include "screens/states/ScreenStateRemove.h"

#include "screens/framework/ScreenCtrl.h"
#include "screens/framework/ScreenView.h"

namespace zv {

std::string ScreenStateRemove::getId() const { return viewId() + "RemoveState"; }

void ScreenStateRemove::init() {
    ScreenView* view = getScreenView();
    if (!view) return;
    ScreenViewTool& widgets = view->getScreenWidgets();
    widgets.removeFromScreen(getScreen());
    widgets.clear();
    // Runs last, when the lists are already empty, so deinit() cannot count on finding widgets
    // there.
    if (ScreenCtrl* ctrl = getScreenCtrl()) ctrl->deinit();
}

void ScreenStateRemove::show() { init(); }

void ScreenStateRemove::set() { init(); }

}  // namespace zv
