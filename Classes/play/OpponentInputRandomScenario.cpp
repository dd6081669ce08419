#include "play/OpponentInputRandomScenario.h"

namespace zv {

OpponentInputRandomScenario::OpponentInputRandomScenario() = default;

}  // namespace zv
