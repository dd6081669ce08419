#include "menus/CategoryScreenView.h"

namespace zv {

std::string CategoryScreenView::getId() const { return "CategoryScreen"; }

void CategoryScreenView::initWidgets() {}

}  // namespace zv
