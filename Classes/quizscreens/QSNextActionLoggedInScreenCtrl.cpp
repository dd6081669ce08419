#include "quizscreens/QSNextActionLoggedInScreenCtrl.h"

namespace zv {

void QSNextActionLoggedInScreenCtrl::setEnabled(bool) {}

}  // namespace zv
