/*
 * Fills a transition with the commands that exchange one screen for another, and frees them at the
 * end. A filler first records the destination state, then appends commands in playing order: the
 * old screen in its main placement, its leaving, the new screen added and put at its starting
 * state, and last the animation that brings it in. States are created on the spot and handed to
 * the commands or to the transition, which owns them from then on.
 */
#include "screens/transitions/heap/Transition.h"

#include "core/log/ZVLog.h"
#include "screens/commands/CommandSequence.h"
#include "screens/states/ScreenState.h"
#include "screens/states/ScreenStateAdd.h"
#include "screens/states/ScreenStateMain.h"
#include "screens/states/ScreenStateMovedLeft.h"
#include "screens/states/ScreenStateMovedRight.h"
#include "screens/states/ScreenStateRemove.h"
#include "screens/states/ScreenStateScaledSequentially.h"
#include "screens/states/ScreenStateScaledZero.h"
#include "screens/commands/ScreenStateSetCommand.h"
#include "screens/commands/ScreenStateShowCommand.h"

namespace zv {
namespace heap {
namespace {

Command* setOf(AppScreen* screen, ScreenState* state) { return new ScreenStateSetCommand(screen, state); }

Command* showOf(AppScreen* screen, ScreenState* state) { return new ScreenStateShowCommand(screen, state); }

// The old screen animated into `leaving`, then removed.
Command* leave(AppScreen* screen, ScreenState* leaving, ScreenView* view, ScreenCtrl* ctrl) {
    // Nested as one command of the stream, so that the removal comes after the leaving animation
    // while the new screen's commands stay outside this order.
    auto* sequence = new CommandSequence();
    sequence->addCommand(showOf(screen, leaving));
    sequence->addCommand(setOf(screen, new ScreenStateRemove(view, ctrl)));
    return sequence;
}

}  // namespace

// The destination isn't part of the stream and needs its own delete. The fillers create separate
// main states for the destination and for the commands; one object used for both would be freed
// twice.
Transition::~Transition() {
    stream.deleteResources();
    delete destination;
    destination = nullptr;
}

// A destination alone counts as filled, even with no commands. The log is written here, so the
// fillers just return.
bool Transition::isFilled() const {
    if (!stream.getCommands().empty() || destination) {
        ZV_LOG("--- transition %s is already filled; left as it is", getId().c_str());
        return true;
    }
    return false;
}

void Transition::setMoveLeft(AppScreen* screen, ScreenView* fromView, ScreenCtrl* fromCtrl, ScreenView* toView,
                             ScreenCtrl* toCtrl) {
    // Checked before any state is created, so returning here leaves nothing to free.
    if (isFilled()) return;
    set(screen, new ScreenStateMain(toView, toCtrl));
    addCommand(setOf(screen, new ScreenStateMain(fromView, fromCtrl)));
    addCommand(leave(screen, new ScreenStateMovedLeft(fromView, fromCtrl), fromView, fromCtrl));
    addCommand(setOf(screen, new ScreenStateAdd(toView, toCtrl)));
    // The start of the slide: placed on the right without animation, the new screen then moves
    // left into its main placement.
    addCommand(setOf(screen, new ScreenStateMovedRight(toView, toCtrl)));
    addCommand(showOf(screen, new ScreenStateMain(toView, toCtrl)));
}

void Transition::setMoveRight(AppScreen* screen, ScreenView* fromView, ScreenCtrl* fromCtrl, ScreenView* toView,
                              ScreenCtrl* toCtrl) {
    if (isFilled()) return;
    set(screen, new ScreenStateMain(toView, toCtrl));
    addCommand(setOf(screen, new ScreenStateMain(fromView, fromCtrl)));
    addCommand(leave(screen, new ScreenStateMovedRight(fromView, fromCtrl), fromView, fromCtrl));
    addCommand(setOf(screen, new ScreenStateAdd(toView, toCtrl)));
    // Opposite side to the one the old screen leaves by, so both move to the right.
    addCommand(setOf(screen, new ScreenStateMovedLeft(toView, toCtrl)));
    addCommand(showOf(screen, new ScreenStateMain(toView, toCtrl)));
}

void Transition::setScaleSequentially(AppScreen* screen, ScreenView* fromView, ScreenCtrl* fromCtrl,
                                      ScreenView* toView, ScreenCtrl* toCtrl) {
    if (isFilled()) return;
    set(screen, new ScreenStateMain(toView, toCtrl));
    addCommand(setOf(screen, new ScreenStateMain(fromView, fromCtrl)));
    addCommand(leave(screen, new ScreenStateScaledZero(fromView, fromCtrl), fromView, fromCtrl));
    addCommand(setOf(screen, new ScreenStateAdd(toView, toCtrl)));
    addCommand(setOf(screen, new ScreenStateScaledZero(toView, toCtrl)));
    // The main placement is set before the animation here, not reached by it as in the slides, so
    // the widgets grow where they belong.
    addCommand(setOf(screen, new ScreenStateMain(toView, toCtrl)));
    addCommand(showOf(screen, new ScreenStateScaledSequentially(toView, toCtrl)));
}

}  // namespace heap
}  // namespace zv
