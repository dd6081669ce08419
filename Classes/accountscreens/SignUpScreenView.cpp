#include "accountscreens/SignUpScreenView.h"

namespace zv {

std::string SignUpScreenView::getId() const { return "SignUpScreen"; }

void SignUpScreenView::initWidgets() {}

}  // namespace zv
