#pragma once

#include "core/flow/Callback.h"
#include "screens/commands/CommandStream.h"

#include <string>

namespace zv {

class AppScreen;
class Command;
class ScreenState;

// One change from one screen to another: state commands that all start
// together, and the state the root screen is in once they have finished.
// The first command is a state command on the state the change starts from.
// A plain transition owns nothing. The same object is performed again each
// time its two screens change. Main thread only.
class Transition {
public:
    Transition() = default;
    // Virtual: the table keeps hand-built kinds through this base.
    virtual ~Transition() = default;
    Transition(const Transition&) = delete;
    Transition& operator=(const Transition&) = delete;

    void set(AppScreen* screen, ScreenState* destination);
    void addCommand(Command* command);

    // Starts every command. When all have finished, the destination becomes
    // the root screen's current state, input is unlocked, and `onEnd` is
    // called with null. Commands that all finish at once end it before
    // perform() returns.
    void perform(const Callback& onEnd);

    // The first command's state id, "_To_", the destination's id.
    std::string getId() const;

    AppScreen* getScreen() const { return screen; }
    ScreenState* getDestination() const { return destination; }
    const CommandStream& getStream() const { return stream; }

protected:
    AppScreen* screen = nullptr;
    ScreenState* destination = nullptr;
    CommandStream stream;
};

// The id of the transition between the two states.
std::string getTransitionId(ScreenState& from, ScreenState& to);

}  // namespace zv
