#include "accountscreens/SignUp2ScreenCtrl.h"

namespace zv {

void SignUp2ScreenCtrl::setEnabled(bool) {}

}  // namespace zv
