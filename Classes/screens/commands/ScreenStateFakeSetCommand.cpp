/*
 * Reports done straight from Do(), so a stream holding it moves on without a screen change.
 */
#include "screens/commands/ScreenStateFakeSetCommand.h"

namespace zv {

void ScreenStateFakeSetCommand::Do() { done(); }

void ScreenStateFakeSetCommand::undo() {}

}  // namespace zv
