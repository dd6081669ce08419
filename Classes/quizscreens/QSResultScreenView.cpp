#include "quizscreens/QSResultScreenView.h"

namespace zv {

std::string QSResultScreenView::getId() const { return "QSResultScreen"; }

void QSResultScreenView::initWidgets() {}


// The players panel does not exist yet; there is nothing to slide.
void QSResultScreenView::transformFromResultScreenToNextActionScreenLoggedIn() {}

void QSResultScreenView::transformFromResultScreenToNextActionScreenLoginSoft() {}

void QSResultScreenView::transformFromResultScreenToNextActionScreenLoginHard() {}

}  // namespace zv
