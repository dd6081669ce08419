/*
 * Turns frame times into a fraction of the duration for update(), ending with exactly 1.
 */
#include "engine/actions/IntervalAction.h"

#include "engine/app/Scheduler.h"

namespace engine {

bool IntervalAction::initWithDuration(float seconds) {
    setDuration(seconds);
    elapsed_ = 0;
    return true;
}

bool IntervalAction::isDone() const { return elapsed_ + Scheduler::kTimeTolerance >= duration_; }

void IntervalAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

void IntervalAction::step(double dt) {
    // Negative dt is ignored, so time never runs back. With a duration of 2, 0.5 seconds elapsed
    // gives t = 0.25.
    if (dt > 0) elapsed_ += dt;
    float t = 1;
    if (duration_ > 0 && elapsed_ + Scheduler::kTimeTolerance < duration_)
        t = static_cast<float>(elapsed_ / duration_);
    update(t);
}

IntervalAction* IntervalAction::reverse() const { return static_cast<IntervalAction*>(Action::reverse()); }

}  // namespace engine
