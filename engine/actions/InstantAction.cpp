/*
 * Runs execute() once per start: step() forwards to update(1), and done_ turns later updates away
 * until startWithTarget() clears it.
 */
#include "engine/actions/InstantAction.h"

namespace engine {

void InstantAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void InstantAction::step(double) { update(1); }

void InstantAction::update(float) {
    if (done_) return;
    done_ = true;
    execute();
}

InstantAction* InstantAction::reverse() const { return static_cast<InstantAction*>(Action::reverse()); }

}  // namespace engine
