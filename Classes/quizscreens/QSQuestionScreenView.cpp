#include "quizscreens/QSQuestionScreenView.h"

namespace zv {

std::string QSQuestionScreenView::getId() const { return "QSQuestionScreen"; }

void QSQuestionScreenView::initWidgets() {}

}  // namespace zv
