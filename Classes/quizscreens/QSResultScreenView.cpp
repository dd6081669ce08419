#include "quizscreens/QSResultScreenView.h"

namespace zv {

std::string QSResultScreenView::getId() const { return "QSResultScreen"; }

void QSResultScreenView::initWidgets() {}

}  // namespace zv
