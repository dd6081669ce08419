#include "accountscreens/LogInScreenView.h"

namespace zv {

std::string LogInScreenView::getId() const { return "LogInScreen"; }

void LogInScreenView::initWidgets() {}

}  // namespace zv
