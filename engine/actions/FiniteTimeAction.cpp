/*
 * Narrows the result of Action::reverse() with a cast unchecked at run time.
 */
#include "engine/actions/FiniteTimeAction.h"

namespace engine {

FiniteTimeAction* FiniteTimeAction::reverse() const { return static_cast<FiniteTimeAction*>(Action::reverse()); }

}  // namespace engine
