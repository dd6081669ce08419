/*
 * Starts the state's show and passes its shown signal on as this command's own done signal.
 */
#include "screens/commands/ScreenStateShowCommand.h"

#include "screens/states/ScreenState.h"

namespace zv {

void ScreenStateShowCommand::Do() {
    if (!state) {
        done();
        return;
    }
    state->setScreen(screen);
    state->show();
}

void ScreenStateShowCommand::undo() {}

void ScreenStateShowCommand::setDoneListener(const Callback& listener) {
    Command::setDoneListener(listener);
    // The hook sits on the state held now; after set() brings another state, the listener must be
    // set again.
    if (state) state->setShownListener([this](void*) { done(); });
}

}  // namespace zv
