#include "accountscreens/QSLoginHardScreenView.h"

namespace zv {

std::string QSLoginHardScreenView::getId() const { return "QSLoginHardScreen"; }

void QSLoginHardScreenView::initWidgets() {}

}  // namespace zv
