#include "menus/CategoryScreenCtrl.h"

namespace zv {

void CategoryScreenCtrl::setEnabled(bool) {}

}  // namespace zv
