#include "menus/HomeScreenCtrl.h"

namespace zv {

void HomeScreenCtrl::setEnabled(bool) {}

}  // namespace zv
