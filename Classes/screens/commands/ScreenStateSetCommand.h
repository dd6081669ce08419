#pragma once

#include "screens/commands/ScreenStateChangeCommand.h"

namespace zv {

// Applies its state at once (set()) and is done inside Do().
class ScreenStateSetCommand : public ScreenStateChangeCommand {
public:
    using ScreenStateChangeCommand::ScreenStateChangeCommand;

    void Do() override;
    void undo() override;
};

}  // namespace zv
