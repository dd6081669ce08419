#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// An action that runs over its duration. Each step adds the frame's dt to
// the elapsed time and calls update() with elapsed / duration; the step in
// which the elapsed time reaches the duration (within the scheduler's
// tolerance) calls update(1) and ends the action. A zero duration ends at
// the first step.
//
// Subclass it for custom actions: override update(float t), clone() and,
// when the action needs its start state, startWithTarget() (calling this
// class's version first).
class IntervalAction : public FiniteTimeAction {
public:
    bool initWithDuration(float seconds);

    double getElapsed() const { return elapsed_; }
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(double dt) override;

    IntervalAction* clone() const override = 0;
    IntervalAction* reverse() const override;

protected:
    IntervalAction() = default;

    double elapsed_ = 0;
};

}  // namespace engine
