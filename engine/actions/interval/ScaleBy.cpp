/*
 * Scales a node relative to the scale it has when the action starts, reusing the interpolation of
 * ScaleTo and replacing only its end values.
 */
#include "engine/actions/interval/ScaleBy.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* action = new (std::nothrow) ScaleBy();
    return finishCreate(action, action && action->initWithDuration(duration, factorX, factorY));
}

ScaleBy* ScaleBy::clone() const { return create(duration_, argumentX_, argumentY_); }

ScaleBy* ScaleBy::reverse() const {
    // Zero has no reciprocal, so a zero factor goes to Action::reverse(); factors 2 and 4 give 0.5
    // and 0.25.
    if (argumentX_ == 0 || argumentY_ == 0) return static_cast<ScaleBy*>(Action::reverse());
    return create(duration_, 1 / argumentX_, 1 / argumentY_);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Needs the start values just read by the base: start 2 with factor 3 ends at 6.
    endX_ = startX_ * argumentX_;
    endY_ = startY_ * argumentY_;
}

}  // namespace engine
