#include "play/SingleGameScenario.h"

namespace zv {

SingleGameScenario::SingleGameScenario() = default;

}  // namespace zv
