/*
 * Hands the screen to the state, applies it and reports done in the same call; a null state is
 * skipped.
 */
#include "screens/commands/ScreenStateSetCommand.h"

#include "screens/states/ScreenState.h"

namespace zv {

void ScreenStateSetCommand::Do() {
    if (state) {
        state->setScreen(screen);
        state->set();
    }
    done();
}

void ScreenStateSetCommand::undo() {}

}  // namespace zv
