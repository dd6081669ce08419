#include "menus/StatScreenCtrl.h"

namespace zv {

void StatScreenCtrl::setEnabled(bool) {}

}  // namespace zv
