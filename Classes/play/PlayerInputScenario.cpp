/*
 * Defines a default constructor that registers no event handlers.
 */
#include "play/PlayerInputScenario.h"

namespace zv {

PlayerInputScenario::PlayerInputScenario() = default;

}  // namespace zv
