#include "quizscreens/OpponentMatchingScreenCtrl.h"

namespace zv {

void OpponentMatchingScreenCtrl::setEnabled(bool) {}

void OpponentMatchingScreenCtrl::stopSearching() { ++stopSearchingCount; }

}  // namespace zv
