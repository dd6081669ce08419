#include "accountscreens/SignUpScreenCtrl.h"

namespace zv {

void SignUpScreenCtrl::setEnabled(bool) {}

}  // namespace zv
