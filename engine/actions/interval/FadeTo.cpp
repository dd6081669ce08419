/*
 * Blends the node's opacity from the value read at each start to a fixed goal.
 */
#include "engine/actions/interval/FadeTo.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new (std::nothrow) FadeTo();
    return finishCreate(action, action && action->initWithDuration(duration, opacity));
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    IntervalAction::initWithDuration(duration);
    to_ = opacity;
    return true;
}

FadeTo* FadeTo::clone() const { return create(duration_, to_); }

void FadeTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    // The end sets the goal directly, without going through the arithmetic.
    if (t == 1) {
        target_->setOpacity(to_);
        return;
    }
    // From 200 to 100, a time of 0.25 gives 175. The clamp matters when time overshoots: 0 to 255
    // at 1.2 would be 306, which does not fit the byte.
    const double value = from_ + (static_cast<double>(to_) - from_) * t;
    target_->setOpacity(static_cast<uint8_t>(std::clamp<long>(std::lround(value), 0, 255)));
}

}  // namespace engine
