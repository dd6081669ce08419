// The screens' side of the scenario base: a scenario reaches the root
// screen's views and controllers through the assembly, which alone knows
// every screen.
#include "core/flow/Scenario.h"

#include "app/root/AppScreenView.h"
#include "app/root/AppScreenViewCtrls.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"

namespace zv {

AppScreenView* Scenario::views() {
    AppScreen* screen = AppScreenCtrl::getInstance()->get();
    return screen ? &screen->getViews() : nullptr;
}

AppScreenViewCtrls* Scenario::viewCtrls() {
    AppScreen* screen = AppScreenCtrl::getInstance()->get();
    return screen ? &screen->getCtrls() : nullptr;
}

}  // namespace zv
