/*
 * Wraps a new scaled-up state in a show command, so no target scale is carried over from an
 * earlier flight.
 */
#include "quizscreens/flyingavatar/FlyingAvatarScaledUpCommand.h"

#include "quizscreens/flyingavatar/FlyingAvatarOnOpponentMatchingScreenScaledUpState.h"
#include "screens/commands/ScreenStateShowCommand.h"

namespace zv {

Command* newFlyingAvatarScaledUpCommand(AppScreen* screen) {
    return new ScreenStateShowCommand(screen, new FlyingAvatarOnOpponentMatchingScreenScaledUpState());
}

}  // namespace zv
