#include "accountscreens/LogInScreenCtrl.h"

namespace zv {

void LogInScreenCtrl::setEnabled(bool) {}

}  // namespace zv
