#include "menus/StatScreenView.h"

namespace zv {

std::string StatScreenView::getId() const { return "StatScreen"; }

void StatScreenView::initWidgets() {}

}  // namespace zv
