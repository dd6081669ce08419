#include "accountscreens/LoginHardScreenScenario.h"

namespace zv {

LoginHardScreenScenario::LoginHardScreenScenario() = default;

}  // namespace zv
