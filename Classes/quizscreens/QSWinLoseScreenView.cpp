#include "quizscreens/QSWinLoseScreenView.h"

namespace zv {

std::string QSWinLoseScreenView::getId() const { return "QSWinLoseScreen"; }

void QSWinLoseScreenView::initWidgets() {}

}  // namespace zv
