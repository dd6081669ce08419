#include "accountscreens/LogInScreenScenario.h"

namespace zv {

LogInScreenScenario::LogInScreenScenario() = default;

}  // namespace zv
