/*
 * Wraps an interval action and bends its time: the wrapper keeps the clock, and update() passes
 * the eased fraction to the inner action, whose own step() is not used.
 */
#include "engine/actions/Ease.h"

#include "engine/base/Create.h"

namespace engine {

Ease* Ease::create(Easing easing, IntervalAction* action) {
    return create(easing, action, defaultEasingParameter(easing));
}

Ease* Ease::create(Easing easing, IntervalAction* action, float parameter) {
    if (!action) return nullptr;
    auto* wrapper = new (std::nothrow) Ease();
    if (wrapper) {
        // This reaches the overridden setDuration() while inner_ is still null, hence the null
        // test there.
        wrapper->IntervalAction::initWithDuration(action->getDuration());
        action->retain();
        wrapper->inner_ = action;
        wrapper->easing_ = easing;
        wrapper->parameter_ = parameter;
    }
    return finishCreate(wrapper, wrapper != nullptr);
}

Ease::~Ease() {
    if (inner_) inner_->release();
}

Ease* Ease::clone() const { return create(easing_, inner_->clone(), parameter_); }

Ease* Ease::reverse() const {
    IntervalAction* reversed = inner_->reverse();
    return reversed ? create(reversedEasing(easing_), reversed, parameter_) : nullptr;
}

void Ease::setDuration(float seconds) {
    IntervalAction::setDuration(seconds);
    if (inner_) inner_->setDuration(seconds);
}

void Ease::startWithTarget(Node* target) {
    // The base version is called so that the duration is only read from the inner action. If that
    // was changed from 1 to 2 seconds, this run lasts 2.
    IntervalAction::setDuration(inner_->getDuration());
    IntervalAction::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Ease::stop() {
    inner_->stop();
    IntervalAction::stop();
}

void Ease::update(float t) { inner_->update(ease(easing_, t, parameter_)); }

}  // namespace engine
