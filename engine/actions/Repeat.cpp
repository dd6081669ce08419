/*
 * Maps one stretch of time onto several runs of an inner action, with completed_ counting the
 * finished ones.
 */
#include "engine/actions/Repeat.h"

#include "engine/base/Create.h"
#include "engine/app/Scheduler.h"

#include <cmath>

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    auto* repeat = new (std::nothrow) Repeat();
    if (repeat) {
        repeat->initWithDuration(action->getDuration() * times);
        action->retain();
        repeat->inner_ = action;
        repeat->times_ = times;
    }
    return finishCreate(repeat, repeat != nullptr);
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* reversed = inner_->reverse();
    return reversed ? create(reversed, times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    completed_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    // After the last run update() has already stopped the inner action, and with zero times it was
    // never started.
    if (completed_ < times_) inner_->stop();
    IntervalAction::stop();
}

void Repeat::update(float t) {
    if (!target_ || times_ == 0) return;
    const double runs = static_cast<double>(t) * times_;
    // The time tolerance expressed in runs, so a frame ending a hair early still completes its
    // run.
    const double tolerance = duration_ > 0 ? Scheduler::kTimeTolerance * times_ / duration_ : 0;
    unsigned whole = t >= 1 ? times_ : static_cast<unsigned>(std::floor(runs + tolerance));
    if (duration_ <= 0) whole = times_;
    if (whole > times_) whole = times_;
    // For 3 times and t = 0.5, runs is 1.5: one run is finished and the next gets 0.5. A long
    // frame may finish several runs here.
    while (completed_ < whole) {
        inner_->update(1);
        inner_->stop();
        ++completed_;
        if (completed_ < times_) inner_->startWithTarget(target_);
    }
    // The tolerance may complete a run slightly early, which makes the difference negative; it is
    // held at 0.
    if (completed_ < times_) inner_->update(static_cast<float>(std::max(0.0, runs - completed_)));
}

}  // namespace engine
