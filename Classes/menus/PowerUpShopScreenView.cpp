#include "menus/PowerUpShopScreenView.h"

namespace zv {

std::string PowerUpShopScreenView::getId() const { return "PowerUpShopScreen"; }

void PowerUpShopScreenView::initWidgets() {}

}  // namespace zv
