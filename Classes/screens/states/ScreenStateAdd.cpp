/*
 * Builds, binds and then displays a screen, in that order: controllers look for the view's widgets
 * in init(), and the root screen receives them already bound. Without a view nothing happens.
 */
#include "screens/states/ScreenStateAdd.h"

#include "screens/framework/ScreenCtrl.h"
#include "screens/framework/ScreenView.h"

namespace zv {

std::string ScreenStateAdd::getId() const { return viewId() + "AddState"; }

void ScreenStateAdd::init() {
    ScreenView* view = getScreenView();
    if (!view) return;
    view->initWidgets();
    if (ScreenCtrl* ctrl = getScreenCtrl()) ctrl->init(view);
    view->getScreenWidgets().addToScreen(getScreen());
}

void ScreenStateAdd::show() { init(); }

void ScreenStateAdd::set() { init(); }

}  // namespace zv
