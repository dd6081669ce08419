#pragma once

#include "engine/actions/IntervalAction.h"
#include "engine/base/Vec2.h"

namespace engine {

// Moves the node by a displacement. Moves add up: when something else moves
// the node meanwhile (another move on the other axis, say), that movement
// is kept and this move is applied on top of it. An axis nobody else moves
// lands exactly on its end.
class MoveBy : public IntervalAction {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool initWithDuration(float duration, const Vec2& delta);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy() = default;

    Vec2 delta_;
    Vec2 start_;
    Vec2 end_;  // where t = 1 lands when nothing else moved the node
    Vec2 previous_;  // where this action left the node
    Vec2 lastBase_;  // this action's own part at its last update
    Vec2 offset_;    // what others added, per axis
};

}  // namespace engine
