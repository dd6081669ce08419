/*
 * Chooses the command at compile time by whether the scaled-up state's header is found, so adding
 * that header switches the branch on the next build. Each call returns a new heap object.
 */
#include "screens/FlyingAvatarScaledUpCommand.h"

#if __has_include("screens/FlyingAvatarOnOpponentMatchingScreenScaledUpState.h")
#include "screens/FlyingAvatarOnOpponentMatchingScreenScaledUpState.h"
#include "screens/ScreenStateShowCommand.h"
#define ZV_HAS_FLYING_AVATAR_SCALED_UP 1
#else
#include "screens/ScreenStateFakeSetCommand.h"
#define ZV_HAS_FLYING_AVATAR_SCALED_UP 0
#endif

namespace zv {

Command* newFlyingAvatarScaledUpCommand(AppScreen* screen) {
#if ZV_HAS_FLYING_AVATAR_SCALED_UP
    return new ScreenStateShowCommand(screen, new FlyingAvatarOnOpponentMatchingScreenScaledUpState());
#else
    return new ScreenStateFakeSetCommand(screen, nullptr);
#endif
}

}  // namespace zv
