#include "menus/HomeScreenView.h"

namespace zv {

std::string HomeScreenView::getId() const { return "HomeScreen"; }

void HomeScreenView::initWidgets() {}

}  // namespace zv
