#include "quizscreens/OpponentMatchingScreenCtrl.h"

namespace zv {

void OpponentMatchingScreenCtrl::setEnabled(bool) {}

}  // namespace zv
