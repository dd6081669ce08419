#include "quizscreens/QSResultScreenCtrl.h"

namespace zv {

void QSResultScreenCtrl::setEnabled(bool) {}

}  // namespace zv
