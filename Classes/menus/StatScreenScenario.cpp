#include "menus/StatScreenScenario.h"

namespace zv {

StatScreenScenario::StatScreenScenario() = default;

}  // namespace zv
