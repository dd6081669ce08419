#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// An action without duration: it does its work once per start, at its first
// step (or when a composite reaches it), and is then done.
class InstantAction : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    void update(float t) override;

    InstantAction* clone() const override = 0;
    InstantAction* reverse() const override;

protected:
    InstantAction() = default;
    // The work of the action; called once per start.
    virtual void execute() = 0;

private:
    bool done_ = false;
};

}  // namespace engine
