#include "play/SingleGameLevelUpScenario.h"

namespace zv {

SingleGameLevelUpScenario::SingleGameLevelUpScenario() = default;

}  // namespace zv
