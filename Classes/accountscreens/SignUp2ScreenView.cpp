#include "accountscreens/SignUp2ScreenView.h"

namespace zv {

std::string SignUp2ScreenView::getId() const { return "SignUp2Screen"; }

void SignUp2ScreenView::initWidgets() {}

}  // namespace zv
