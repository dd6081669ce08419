#include "menus/FAQScreenCtrl.h"

namespace zv {

void FAQScreenCtrl::setEnabled(bool) {}

}  // namespace zv
