#include "screens/FlyingAvatarOnQuestionScreenState.h"

namespace zv {

std::string FlyingAvatarOnQuestionScreenState::getId() const { return "FlyingAvatarOnQuestionScreenState"; }

// The targets come from the matching wheel and the question screen's players
// panel; until those widgets exist there is nothing to place.
void FlyingAvatarOnQuestionScreenState::set() {}

// With nothing to fly the flight is over at once; a show that never reported
// would leave the transition to the question screen running for ever.
void FlyingAvatarOnQuestionScreenState::show() { shown(); }

}  // namespace zv
