#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

// Runs an action a number of times in a row; the duration is fixed when it
// is built (times x the action's duration then).
class Repeat : public IntervalAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Repeat() = default;
    ~Repeat() override;

private:
    FiniteTimeAction* inner_ = nullptr;
    unsigned times_ = 0;
    unsigned completed_ = 0;
};

}  // namespace engine
