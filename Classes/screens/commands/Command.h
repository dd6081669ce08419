#pragma once

#include "core/flow/Callback.h"

namespace zv {

// One step of a screen change. Do() starts it; it reports through its done
// listener when it has finished, inside Do() or later from an animation's
// end. Main thread only.
class Command {
public:
    Command() = default;
    virtual ~Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    virtual void Do() = 0;
    virtual void undo() = 0;
    // Frees what the command owns (nested commands, the state it applies).
    virtual void deleteResources() = 0;
    // Replaces the done listener. Streams set it before each Do().
    virtual void setDoneListener(const Callback& listener);

    // Calls the done listener with null, if one is set.
    void done();

private:
    Callback doneListener;
};

}  // namespace zv
