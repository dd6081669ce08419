#include "menus/TestModeScreenCtrl.h"

#include "screens/root/AppScreen.h"

namespace zv {

void TestModeScreenCtrl::show() {
    if (!screen || shown) return;
    shown = true;
    TestModeScreenView& view = screen->getViews().testModeScreenView;
    if (!view.isInited()) {
        view.initWidgets();
        view.getScreenWidgets().addToScreen(screen);
    }
}

void TestModeScreenCtrl::hide() {
    shown = false;
    if (!screen) return;
    ScreenViewTool& widgets = screen->getViews().testModeScreenView.getScreenWidgets();
    widgets.removeFromScreen(screen);
    widgets.clear();
}

}  // namespace zv
