#include "accountscreens/SignUpScreenScenario.h"

namespace zv {

SignUpScreenScenario::SignUpScreenScenario() = default;

}  // namespace zv
