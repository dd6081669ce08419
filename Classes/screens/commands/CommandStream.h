#pragma once

#include "screens/commands/Command.h"

#include <vector>

namespace zv {

// Commands that start together: Do() starts each in list order and the
// stream is done when the last of them has finished. An empty stream is
// done at once.
//
// The stream does not own its commands: its destructor only drops the list.
// Whoever owns the stream calls deleteResources() before destroying it; a
// command shared by several streams belongs to someone else and must be
// kept out of every stream that frees its commands.
class CommandStream : public Command {
public:
    CommandStream() = default;
    ~CommandStream() override;

    void Do() override;
    // Undoes each command from the last to the first.
    void undo() override;
    // Each command in list order frees what it holds and is destroyed; the
    // list is empty afterwards.
    void deleteResources() override;

    void addCommand(Command* command);
    // Empties the list without freeing any command.
    void clear();
    // Null when the list is empty.
    Command* getFirst() const;
    Command* getLast() const;
    const std::vector<Command*>& getCommands() const { return commands; }

protected:
    std::vector<Command*> commands;
};

}  // namespace zv
