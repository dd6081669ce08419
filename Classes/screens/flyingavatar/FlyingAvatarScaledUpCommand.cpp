/*
 * Builds a show command over a new state on the heap; the command's deleteResources() frees the
 * state, and the caller must delete the command itself.
 */
#include "screens/flyingavatar/FlyingAvatarScaledUpCommand.h"

#include "screens/flyingavatar/FlyingAvatarOnOpponentMatchingScreenScaledUpState.h"
#include "screens/commands/ScreenStateShowCommand.h"

namespace zv {

Command* newFlyingAvatarScaledUpCommand(AppScreen* screen) {
    return new ScreenStateShowCommand(screen, new FlyingAvatarOnOpponentMatchingScreenScaledUpState());
}

}  // namespace zv
