#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

// Runs an action on another node than the one it is run on; used inside
// sequences to animate a second node in turn. The duration is fixed when it
// is built.
class TargetedAction : public IntervalAction {
public:
    static TargetedAction* create(Node* target, FiniteTimeAction* action);

    TargetedAction* clone() const override;
    TargetedAction* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    Node* getForcedTarget() const { return forcedTarget_; }

protected:
    TargetedAction() = default;
    ~TargetedAction() override;

private:
    Node* forcedTarget_ = nullptr;
    FiniteTimeAction* inner_ = nullptr;
};

}  // namespace engine
