#include "accountscreens/AddAFriendScreenCtrl.h"

namespace zv {

void AddAFriendScreenCtrl::setEnabled(bool) {}

}  // namespace zv
