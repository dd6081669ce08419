/*
 * Holds the screen and state that derived commands apply.
 */
#include "screens/commands/ScreenStateChangeCommand.h"

#include "screens/states/ScreenState.h"

namespace zv {

ScreenStateChangeCommand::ScreenStateChangeCommand(AppScreen* screen, ScreenState* state)
    : screen(screen), state(state) {}

void ScreenStateChangeCommand::set(AppScreen* newScreen, ScreenState* newState) {
    screen = newScreen;
    state = newState;
}

void ScreenStateChangeCommand::deleteResources() {
    delete state;
    // Once null, the pointer makes a second call harmless, since deleting null does nothing.
    state = nullptr;
}

}  // namespace zv
