#pragma once

#include "engine/actions/Easing.h"
#include "engine/actions/IntervalAction.h"

namespace engine {

// Runs an interval action along an easing curve. The wrapper follows its
// action: it takes the action's current duration at each start, and
// setDuration() sets the action's duration.
class Ease : public IntervalAction {
public:
    static Ease* create(Easing easing, IntervalAction* action);
    // `parameter` is the rate of In/Out/InOut or the period of the elastic forms.
    static Ease* create(Easing easing, IntervalAction* action, float parameter);

    Ease* clone() const override;
    Ease* reverse() const override;
    void setDuration(float seconds) override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    Easing getEasing() const { return easing_; }
    float getParameter() const { return parameter_; }
    IntervalAction* getInnerAction() const { return inner_; }

protected:
    Ease() = default;
    ~Ease() override;

private:
    Easing easing_ = Easing::Linear;
    float parameter_ = 0;
    IntervalAction* inner_ = nullptr;
};

}  // namespace engine
