/*
 * Enabling or disabling has no effect here; everything else comes from ScreenCtrl.
 */
#include "screens/startscreens/EmptyScreenCtrl.h"

namespace zv {

void EmptyScreenCtrl::setEnabled(bool) {}

}  // namespace zv
