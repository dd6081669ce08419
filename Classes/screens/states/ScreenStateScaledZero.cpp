/*
 * Gives each widget a target of 0, so the inherited show() and set() shrink the whole view away.
 */
#include "screens/states/ScreenStateScaledZero.h"

#include "screens/framework/ScreenView.h"

namespace zv {

std::string ScreenStateScaledZero::getId() const { return viewId() + "ScaledZeroState"; }

void ScreenStateScaledZero::init() {
    ScreenView* view = getScreenView();
    // Without a view the target list is empty.
    targets.assign(view ? view->getScreenWidgets().getNodes().size() : 0, 0.0f);
}

}  // namespace zv
