#include "accountscreens/QSLoginHardScreenCtrl.h"

namespace zv {

void QSLoginHardScreenCtrl::setEnabled(bool) {}

}  // namespace zv
