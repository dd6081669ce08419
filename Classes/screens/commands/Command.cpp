#include "screens/commands/Command.h"

namespace zv {

void Command::setDoneListener(const Callback& listener) { doneListener = listener; }

void Command::done() {
    if (!doneListener) return;
    // The listener may start a new run that replaces it while it runs.
    Callback listener = doneListener;
    listener(nullptr);
}

}  // namespace zv
