/*
 * Moves the node along a straight line while keeping movement added by others. Each update
 * compares the node's position with the one this action last set; a difference on an axis is taken
 * as outside movement and remembered in offset_. The state is reset at each start.
 */
#include "engine/actions/interval/MoveBy.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new (std::nothrow) MoveBy();
    return finishCreate(action, action && action->initWithDuration(duration, delta));
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    IntervalAction::initWithDuration(duration);
    delta_ = delta;
    return true;
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }

MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

void MoveBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getPosition();
    previous_ = start_;
    lastBase_ = start_;
    end_ = start_ + delta_;
    offset_ = Vec2();
}

namespace {
// One axis: where nobody else moved the node, the own curve plus what others
// added before; where someone did, their position plus the own step.
float moveAxis(float current, float previous, float base, float lastBase, float& offset) {
    // Say the own part goes from 10 to 20 but the node was pushed from 10 to 15: it moves to 25
    // with an offset of 5. If nobody interferes by the next update at 30, it lands on 35.
    if (current == previous) return base + offset;
    const float position = current + (base - lastBase);
    offset = position - base;
    return position;
}
}  // namespace

void MoveBy::update(float t) {
    if (!target_) return;
    const Vec2 current = target_->getPosition();
    // Using end_ avoids the rounding of start_ + delta_ * t in the last step.
    const Vec2 base = t == 1 ? end_ : start_ + delta_ * t;
    const Vec2 position(moveAxis(current.x, previous_.x, base.x, lastBase_.x, offset_.x),
                        moveAxis(current.y, previous_.y, base.y, lastBase_.y, offset_.y));
    target_->setPosition(position);
    previous_ = position;
    lastBase_ = base;
}

}  // namespace engine
