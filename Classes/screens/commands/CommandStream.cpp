#include "screens/commands/CommandStream.h"

#include <cstdint>
#include <memory>

namespace zv {
namespace {

// One run of a stream: every listener of the run counts into the same record,
// so a stream can run again once an earlier run has finished.
struct RunRecord {
    int32_t count = 0;
    int32_t finished = 0;
};

}  // namespace

CommandStream::~CommandStream() = default;

void CommandStream::Do() {
    if (commands.empty()) {
        done();
        return;
    }
    auto record = std::make_shared<RunRecord>();
    record->count = static_cast<int32_t>(commands.size());
    // A command that finishes at once may end a transition whose end
    // performs again; the run goes on over the list it started with.
    const std::vector<Command*> started = commands;
    for (Command* command : started) {
        command->setDoneListener([this, record](void*) {
            if (++record->finished == record->count) done();
        });
        command->Do();
    }
}

void CommandStream::undo() {
    for (auto it = commands.rbegin(); it != commands.rend(); ++it) (*it)->undo();
}

void CommandStream::deleteResources() {
    std::vector<Command*> owned;
    owned.swap(commands);
    for (Command* command : owned) {
        command->deleteResources();
        delete command;
    }
}

void CommandStream::addCommand(Command* command) {
    if (command) commands.push_back(command);
}

void CommandStream::clear() { commands.clear(); }

Command* CommandStream::getFirst() const { return commands.empty() ? nullptr : commands.front(); }

Command* CommandStream::getLast() const { return commands.empty() ? nullptr : commands.back(); }

}  // namespace zv
