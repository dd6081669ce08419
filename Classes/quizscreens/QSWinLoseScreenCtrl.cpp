#include "quizscreens/QSWinLoseScreenCtrl.h"

namespace zv {

void QSWinLoseScreenCtrl::setEnabled(bool) {}

}  // namespace zv
