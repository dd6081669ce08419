#include "quizscreens/QSNextActionLoggedInScreenView.h"

namespace zv {

std::string QSNextActionLoggedInScreenView::getId() const { return "QSNextActionLoggedInScreen"; }

void QSNextActionLoggedInScreenView::initWidgets() {}

}  // namespace zv
