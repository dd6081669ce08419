#pragma once

#include "engine/actions/Action.h"

namespace engine {

class IntervalAction;

// Runs an action again and again until stopped. Time left over when a run
// ends in the middle of a frame carries into the next run.
class RepeatForever : public Action {
public:
    static RepeatForever* create(IntervalAction* action);

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(double dt) override;

    IntervalAction* getInnerAction() const { return inner_; }

protected:
    RepeatForever() = default;
    ~RepeatForever() override;

private:
    IntervalAction* inner_ = nullptr;
};

}  // namespace engine
