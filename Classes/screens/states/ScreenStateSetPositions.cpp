/*
 * Adds to the main state's init() an immediate placing of the view's widgets.
 */
#include "screens/states/ScreenStateSetPositions.h"

#include "screens/framework/ScreenView.h"

namespace zv {

std::string ScreenStateSetPositions::getId() const { return viewId() + "SetPositionsState"; }

void ScreenStateSetPositions::init() {
    ScreenStateMain::init();
    // Without a view only the inherited part runs.
    if (ScreenView* view = getScreenView()) view->setPositions();
}

}  // namespace zv
