#include "screens/ScreenStateSetCommand.h"

#include "screens/ScreenState.h"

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
