#include "menus/PowerUpShopScreenCtrl.h"

namespace zv {

void PowerUpShopScreenCtrl::setEnabled(bool) {}

}  // namespace zv
