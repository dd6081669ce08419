#include "accountscreens/QSLoginSoftScreenView.h"

namespace zv {

std::string QSLoginSoftScreenView::getId() const { return "QSLoginSoftScreen"; }

void QSLoginSoftScreenView::initWidgets() {}

}  // namespace zv
