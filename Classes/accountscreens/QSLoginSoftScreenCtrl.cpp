#include "accountscreens/QSLoginSoftScreenCtrl.h"

namespace zv {

void QSLoginSoftScreenCtrl::setEnabled(bool) {}

}  // namespace zv
