#include "accountscreens/SignUp2ScreenScenario.h"

namespace zv {

SignUp2ScreenScenario::SignUp2ScreenScenario() = default;

}  // namespace zv
