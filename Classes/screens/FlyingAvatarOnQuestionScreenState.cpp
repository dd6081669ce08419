#include "screens/FlyingAvatarOnQuestionScreenState.h"

namespace zv {

std::string FlyingAvatarOnQuestionScreenState::getId() const { return "FlyingAvatarOnQuestionScreenState"; }

// The targets come from the matching wheel and the question screen's players
// panel; until those widgets exist there is nothing to place.
void FlyingAvatarOnQuestionScreenState::set() {}

void FlyingAvatarOnQuestionScreenState::show() {}

}  // namespace zv
