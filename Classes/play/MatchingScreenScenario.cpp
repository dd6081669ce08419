#include "play/MatchingScreenScenario.h"

namespace zv {

MatchingScreenScenario::MatchingScreenScenario() = default;

}  // namespace zv
