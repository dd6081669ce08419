#pragma once

#include "screens/commands/Command.h"

namespace zv {

class AppScreen;
class ScreenState;

// A command that applies a screen state on the root screen. The command
// owns its state and frees it in deleteResources(); its destructor leaves
// the state alone.
class ScreenStateChangeCommand : public Command {
public:
    ScreenStateChangeCommand() = default;
    ScreenStateChangeCommand(AppScreen* screen, ScreenState* state);

    // Replaces both; the command owns `state` from now on.
    void set(AppScreen* screen, ScreenState* state);
    AppScreen* getScreen() const { return screen; }
    ScreenState* getState() const { return state; }

    // Deletes the state.
    void deleteResources() override;

protected:
    AppScreen* screen = nullptr;
    ScreenState* state = nullptr;
};

}  // namespace zv
