#include "menus/SettingsScreenCtrl.h"

namespace zv {

void SettingsScreenCtrl::setEnabled(bool) {}

}  // namespace zv
