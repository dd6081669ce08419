#include "quizscreens/QSQuestionScreenCtrl.h"

namespace zv {

void QSQuestionScreenCtrl::setEnabled(bool) {}

}  // namespace zv
