#include "accountscreens/LoginSoftScreenScenario.h"

namespace zv {

LoginSoftScreenScenario::LoginSoftScreenScenario() = default;

}  // namespace zv
