#pragma once

#include "screens/commands/ScreenStateChangeCommand.h"

namespace zv {

// Stands in a transition for a command that several transitions share and
// someone else owns: it runs that command and reports when it is done, and
// frees nothing, so a transition that frees its stream leaves the shared
// command alone. When the shared command applies a state, this one names the
// same state, so a transition that starts with it keeps its id.
class SharedCommand : public ScreenStateChangeCommand {
public:
    explicit SharedCommand(Command& shared);

    void Do() override;
    void undo() override;
    // Drops the borrowed state without deleting it.
    void deleteResources() override;

    Command& getShared() const { return shared; }

private:
    Command& shared;
};

}  // namespace zv
