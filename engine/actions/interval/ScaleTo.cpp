/*
 * Moves a node's scale in a straight line, on each axis, from what it was at the start to the
 * values given at creation. startWithTarget() has to run before update(), which reads the start
 * and end values stored there.
 */
#include "engine/actions/interval/ScaleTo.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new (std::nothrow) ScaleTo();
    return finishCreate(action, action && action->initWithDuration(duration, scaleX, scaleY));
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    IntervalAction::initWithDuration(duration);
    argumentX_ = scaleX;
    argumentY_ = scaleY;
    return true;
}

ScaleTo* ScaleTo::clone() const { return create(duration_, argumentX_, argumentY_); }

void ScaleTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // Kept apart from the arguments so that ScaleBy can replace the ends while clone() still
    // copies the given values.
    endX_ = argumentX_;
    endY_ = argumentY_;
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // Sets the end value itself, so no rounding error remains at the finish.
    if (t == 1) {
        target_->setScaleX(endX_);
        target_->setScaleY(endY_);
        return;
    }
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

}  // namespace engine
