/*
 * Runs a stream of state commands and completes the screen change when the stream reports done.
 * set() and addCommand() prepare the object, and perform() may then run it repeatedly. The id is
 * not stored but derived from the first command and the destination, so the order of adding
 * commands matters.
 */
#include "screens/transitions/Transition.h"

#include "core/log/ZVLog.h"
#include "screens/root/AppScreen.h"
#include "screens/overlays/LockScreenCtrl.h"
#include "screens/states/ScreenState.h"
#include "screens/commands/ScreenStateChangeCommand.h"

namespace zv {
namespace {

constexpr const char* kJoin = "_To_";

}  // namespace

void Transition::set(AppScreen* newScreen, ScreenState* newDestination) {
    screen = newScreen;
    destination = newDestination;
}

void Transition::addCommand(Command* command) { stream.addCommand(command); }

void Transition::perform(const Callback& onEnd) {
    // Installed before Do(), or commands that finish at once would end unheard. It captures this,
    // so the transition must live until the stream is done.
    stream.setDoneListener([this, onEnd](void*) {
        if (screen) {
            screen->setCurrentState(destination);
            screen->getLockScreen().setLocked(false);
        }
        if (onEnd) onEnd(nullptr);
    });
    stream.Do();
}

std::string Transition::getId() const {
    // With no first command, or one that is not a state command, the cast gives null and that half
    // of the id stays empty, as in "_To_HomeScreenState".
    const auto* first = dynamic_cast<const ScreenStateChangeCommand*>(stream.getFirst());
    const ScreenState* from = first ? first->getState() : nullptr;
    if (!from || !destination) ZV_LOG("--- transition without a first state or a destination");
    return (from ? from->getId() : std::string()) + kJoin + (destination ? destination->getId() : std::string());
}

std::string getTransitionId(ScreenState& from, ScreenState& to) { return from.getId() + kJoin + to.getId(); }

}  // namespace zv
