#include "screens/FlyingAvatarScaledUpCommand.h"

#include "screens/FlyingAvatarOnOpponentMatchingScreenScaledUpState.h"
#include "screens/ScreenStateShowCommand.h"

namespace zv {

Command* newFlyingAvatarScaledUpCommand(AppScreen* screen) {
    return new ScreenStateShowCommand(screen, new FlyingAvatarOnOpponentMatchingScreenScaledUpState());
}

}  // namespace zv
