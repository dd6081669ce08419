#pragma once

#include "screens/commands/CommandStream.h"

namespace zv {

// Commands that run one after another: each starts when the one before it
// is done, and the sequence is done with the last. Commands that finish at
// once run as a chain of nested calls inside Do(). An empty sequence is done
// at once.
class CommandSequence : public CommandStream {
public:
    CommandSequence() = default;
    ~CommandSequence() override;

    void Do() override;
    // Does nothing.
    void undo() override;
};

}  // namespace zv
