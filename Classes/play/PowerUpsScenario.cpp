#include "play/PowerUpsScenario.h"

namespace zv {

PowerUpsScenario::PowerUpsScenario() = default;

}  // namespace zv
