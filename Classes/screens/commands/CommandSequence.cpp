#include "screens/commands/CommandSequence.h"

namespace zv {

CommandSequence::~CommandSequence() = default;

void CommandSequence::Do() {
    if (commands.empty()) {
        done();
        return;
    }
    // Every listener is in place before the first command starts.
    for (size_t i = 1; i < commands.size(); ++i) {
        Command* next = commands[i];
        commands[i - 1]->setDoneListener([next](void*) { next->Do(); });
    }
    commands.back()->setDoneListener([this](void*) { done(); });
    commands.front()->Do();
}

void CommandSequence::undo() {}

}  // namespace zv
