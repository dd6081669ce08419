#include "menus/PowerUpShopScreenScenario.h"

namespace zv {

PowerUpShopScreenScenario::PowerUpShopScreenScenario() = default;

}  // namespace zv
