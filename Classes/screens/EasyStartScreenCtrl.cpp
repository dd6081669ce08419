/*
 * Ignores the enabled flag, so switching it changes nothing here.
 */
#include "screens/EasyStartScreenCtrl.h"

namespace zv {

void EasyStartScreenCtrl::setEnabled(bool) {}

}  // namespace zv
