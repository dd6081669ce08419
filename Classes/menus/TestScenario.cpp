#include "menus/TestScenario.h"

namespace zv {

TestScenario::TestScenario() = default;

}  // namespace zv
