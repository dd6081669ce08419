/*
 * Reuses MoveBy's update with a displacement worked out at start, so create() passes a zero one.
 */
#include "engine/actions/interval/MoveTo.h"

#include "engine/base/Create.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new (std::nothrow) MoveTo();
    if (action) {
        action->initWithDuration(duration, Vec2());
        action->destination_ = position;
    }
    return finishCreate(action, action != nullptr);
}

MoveTo* MoveTo::clone() const { return create(duration_, destination_); }

MoveTo* MoveTo::reverse() const { return static_cast<MoveTo*>(Action::reverse()); }

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // MoveBy must have started first, as it records start_. Its end_ came from the old delta_ and
    // is replaced here.
    delta_ = destination_ - start_;
    end_ = destination_;
}

}  // namespace engine
