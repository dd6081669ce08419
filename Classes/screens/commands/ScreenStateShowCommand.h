#pragma once

#include "screens/commands/ScreenStateChangeCommand.h"

namespace zv {

// Animates its state (show()) and is done when the state reports shown.
// The done listener must be set before Do(): setting it also hooks the
// state's shown listener.
class ScreenStateShowCommand : public ScreenStateChangeCommand {
public:
    using ScreenStateChangeCommand::ScreenStateChangeCommand;

    void Do() override;
    void undo() override;
    void setDoneListener(const Callback& listener) override;
};

}  // namespace zv
