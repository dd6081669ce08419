#include "quizscreens/QSQuestionScreenCtrl.h"

namespace zv {

void QSQuestionScreenCtrl::setEnabled(bool) {}

void QSQuestionScreenCtrl::setLeftPowerUpsHidden() { ++setLeftPowerUpsHiddenCount; }

}  // namespace zv
