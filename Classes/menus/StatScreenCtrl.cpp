/*
 * Passes statistics on to the view that init() accepted; with no view of the right type,
 * setStats() does nothing.
 */
#include "menus/StatScreenCtrl.h"

#include "menus/StatScreenView.h"

namespace zv {

void StatScreenCtrl::init(ScreenView* screen) {
    view = dynamic_cast<StatScreenView*>(screen);
    ScreenCtrl::init(screen);
}

void StatScreenCtrl::setEnabled(bool) {}

void StatScreenCtrl::setStats(const ApiObject& stats) {
    if (view) view->setStats(stats);
}

}  // namespace zv
