#include "accountscreens/SignUp2ScreenCtrl.h"

namespace zv {

void SignUp2ScreenCtrl::setEnabled(bool flag) { enabled = flag; }

}  // namespace zv
