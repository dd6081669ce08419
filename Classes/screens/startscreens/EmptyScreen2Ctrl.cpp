#include "screens/EmptyScreen2Ctrl.h"

namespace zv {

void EmptyScreen2Ctrl::setEnabled(bool) {}

}  // namespace zv
