#include "menus/TestModeScreenScenario.h"

namespace zv {

TestModeScreenScenario::TestModeScreenScenario() = default;

}  // namespace zv
