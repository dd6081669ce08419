/*
 * Passes start, stop and time on to an inner action, but starts it on a stored node instead of the
 * one it is given. Both the node and the inner action are retained at creation and released in the
 * destructor, so the node outlives its removal from the scene while this action exists.
 */
#include "engine/actions/TargetedAction.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    if (!target || !action) return nullptr;
    auto* targeted = new (std::nothrow) TargetedAction();
    if (targeted) {
        targeted->initWithDuration(action->getDuration());
        target->retain();
        action->retain();
        targeted->forcedTarget_ = target;
        targeted->inner_ = action;
    }
    return finishCreate(targeted, targeted != nullptr);
}

TargetedAction::~TargetedAction() {
    if (forcedTarget_) forcedTarget_->release();
    if (inner_) inner_->release();
}

TargetedAction* TargetedAction::clone() const {
    // The copy shares the node but gets its own inner action, since a running action keeps state.
    TargetedAction* copy = create(forcedTarget_, inner_->clone());
    if (copy) copy->setDuration(duration_);
    return copy;
}

TargetedAction* TargetedAction::reverse() const {
    FiniteTimeAction* reversed = inner_->reverse();
    if (!reversed) return nullptr;
    TargetedAction* copy = create(forcedTarget_, reversed);
    if (copy) copy->setDuration(duration_);
    return copy;
}

void TargetedAction::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // The base class still records the node passed in; only the inner action sees forcedTarget_.
    inner_->startWithTarget(forcedTarget_);
}

void TargetedAction::stop() {
    inner_->stop();
    IntervalAction::stop();
}

void TargetedAction::update(float t) { inner_->update(t); }

}  // namespace engine
