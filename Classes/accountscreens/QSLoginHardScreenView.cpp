#include "accountscreens/QSLoginHardScreenView.h"

namespace zv {

std::string QSLoginHardScreenView::getId() const { return "QSLoginHardScreen"; }

void QSLoginHardScreenView::initWidgets() {}


void QSLoginHardScreenView::transformFromResultScreenToNextActionScreenLoginHard(const Callback&) {}

}  // namespace zv
