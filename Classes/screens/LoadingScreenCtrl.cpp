/*
 * Ignores the enabled flag, so switching it changes nothing here.
 */
#include "screens/LoadingScreenCtrl.h"

namespace zv {

void LoadingScreenCtrl::setEnabled(bool) {}

}  // namespace zv
