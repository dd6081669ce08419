#include "screens/FlyingAvatarOnOpponentMatchingScreenState.h"

namespace zv {

std::string FlyingAvatarOnOpponentMatchingScreenState::getId() const { return "FlyingAvatarOnOpponentMatchingScreenState"; }

// The targets come from the matching wheel and the question screen's players
// panel; until those widgets exist there is nothing to place.
void FlyingAvatarOnOpponentMatchingScreenState::set() {}

void FlyingAvatarOnOpponentMatchingScreenState::show() {}

}  // namespace zv
