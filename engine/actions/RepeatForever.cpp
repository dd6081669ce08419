/*
 * Steps an inner action and restarts it each time it is done, so the action goes on until it is
 * stopped from outside.
 */
#include "engine/actions/RepeatForever.h"

#include "engine/base/Create.h"
#include "engine/actions/IntervalAction.h"
#include "engine/app/Scheduler.h"

namespace engine {

RepeatForever* RepeatForever::create(IntervalAction* action) {
    if (!action) return nullptr;
    auto* repeat = new (std::nothrow) RepeatForever();
    if (repeat) {
        action->retain();
        repeat->inner_ = action;
    }
    return finishCreate(repeat, repeat != nullptr);
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    IntervalAction* reversed = inner_->reverse();
    return reversed ? create(reversed) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(double dt) {
    inner_->step(dt);
    // A very short action may end several times in one long frame; a
    // zero-length one runs once a frame.
    for (int run = 0; run < 10000 && inner_->isDone() && target_; ++run) {
        const double left = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        // Such an action counts as done even before its first step, so going on would spin up to
        // the cap. It is already restarted for the next frame.
        if (inner_->getDuration() <= Scheduler::kTimeTolerance) break;
        // The tolerance can end a run just short of its duration, making the remainder negative.
        inner_->step(left > 0 ? left : 0);
    }
}

}  // namespace engine
