#include "accountscreens/PlayAFriendScreenCtrl.h"

namespace zv {

void PlayAFriendScreenCtrl::setEnabled(bool) {}

}  // namespace zv
