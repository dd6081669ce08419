#include "screens/commands/SharedCommand.h"

namespace zv {

SharedCommand::SharedCommand(Command& command) : shared(command) {
    if (auto* change = dynamic_cast<ScreenStateChangeCommand*>(&command)) {
        screen = change->getScreen();
        state = change->getState();
    }
}

void SharedCommand::Do() {
    // Only one transition runs at a time, so the listener is ours for this run.
    shared.setDoneListener([this](void*) { done(); });
    shared.Do();
}

void SharedCommand::undo() { shared.undo(); }

void SharedCommand::deleteResources() {
    screen = nullptr;
    state = nullptr;
}

}  // namespace zv
