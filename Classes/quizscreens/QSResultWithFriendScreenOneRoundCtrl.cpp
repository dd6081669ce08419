#include "quizscreens/QSResultWithFriendScreenOneRoundCtrl.h"

namespace zv {

void QSResultWithFriendScreenOneRoundCtrl::setEnabled(bool) {}

}  // namespace zv
