#pragma once

#include "screens/commands/ScreenStateChangeCommand.h"

namespace zv {

// Is done at once without touching its state or any widget.
class ScreenStateFakeSetCommand : public ScreenStateChangeCommand {
public:
    using ScreenStateChangeCommand::ScreenStateChangeCommand;

    void Do() override;
    void undo() override;
};

}  // namespace zv
